#pragma once
// Periods of unlimited energy bought in the shop: while one runs, starting a level costs no
// energy. The end time is kept in the game record, so a period survives restarts.
#include "engine/core/SingletonBehaviour.h"

namespace kuvo {

class GameFeatureManager : public engine::PersistentSingleton<GameFeatureManager> {
public:
    // True while the unlimited-energy countdown runs.
    static bool IsEnergyTimerRunning();
    // Restores a period whose stored end is still ahead, for the remaining whole seconds. Called
    // once at the end of start-up.
    static void InitializedGameFeatures();
};

}  // namespace kuvo
