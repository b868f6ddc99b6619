#include "game/GameBoot.h"

#include "engine/core/Application.h"
#include "engine/input/InputSystem.h"
#include "game/actors/input/PlayerInputActions.h"

namespace kuvo {

void RegisterGameScenes() {
    // The input bindings are read now so that a broken document is reported at start-up;
    // a window's events reach the input actions from here on.
    PlayerInputActions::PreloadDocument();
    if (!engine::Application::IsHeadless()) engine::InputSystem::Start();
    // The game's scenes register here as their subsystems land.
}

}  // namespace kuvo
