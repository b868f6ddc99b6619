#include "game/GameBoot.h"

namespace kuvo {

void RegisterGameScenes() {
    // The game's scenes register here as their subsystems land.
}

}  // namespace kuvo
