#pragma once
// The start-up of the first scene: reads the settings catalogues and the level list, loads the
// player's records and starts analytics, in that order, spread over frames. A broken settings
// file or level list ends start-up with an error ("Error: ...") and a non-zero exit.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"
#include "game/core/settings/GameSettings.h"

#include <optional>

namespace kuvo {

class GameStartup final : public engine::Component {
public:
    static bool Initialized() { return initialized; }
    static void ResetForTests();

    void Start() override;

private:
    engine::Routine InitializeGameRoutine();
    void Fail(const std::string& message);

    static inline bool initialized = false;
    static inline bool dataLoaded = false;
    static inline std::optional<GameSettings> settings;   // shared read-only once loaded
};

}  // namespace kuvo
