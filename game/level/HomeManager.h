#pragma once
// The home scene's arrival, run once each time the scene starts: closes the loading window left
// by the scene change, starts the menu music, holds a short cover over the screen, waits until
// the top popup layer is quiet and sends the feature-unlock analytics of the highest level
// reached. Then it opens the next level's start popup (after Next on a won level) or lets the
// tutorial start the step that is due.
#include "engine/core/Routine.h"
#include "game/core/singleton/Singleton.h"

namespace kuvo {

class HomeManager final : public Singleton<HomeManager> {
public:
    static constexpr float COVER_SECONDS = 1.0f;
    static constexpr float POPUP_POLL_SECONDS = 0.5f;

    void Start() override;

    engine::Routine CheckNextLevel();
    // The player left a won level through Next, and the highest level reached is no tutorial level.
    static bool IsNextLevel();
    // The unlock events of the highest level reached, each through the once-only gate.
    static void CheckUnlockFeatures();
};

}  // namespace kuvo
