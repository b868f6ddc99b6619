#pragma once
// The game scene's interface over the map: the goals HUD (goal slots, the countdown with its bar
// and stars, the player's level and progress, the pause button), the movement stick, the start
// board, and the places the boosters' panel and the off-screen arrows are put into.
#include "engine/core/Object.h"

namespace engine {
class Canvas;
class RectTransform;
class Scene;
}  // namespace engine

namespace kuvo {

class GameplayStart;
class LevelController;
class SingleJoystick;

struct LevelHudParts {
    engine::Handle<LevelController> levelController;
    engine::Handle<GameplayStart> gameplayStart;
    engine::Handle<SingleJoystick> joystick;
};

class LevelHud {
public:
    static constexpr int HUD_SORTING_ORDER = 10;
    static constexpr int BOARD_SORTING_ORDER = 20;
    // Names of the places other parts of the game fill, under Canvas "LevelHud"/SafeArea.
    static constexpr const char* BOOSTER_PANEL_PLACE = "BoosterPanelPlace";
    static constexpr const char* ARROWS_PLACE = "ArrowsPlace";

    static LevelHudParts Build(engine::Scene& scene);
};

}  // namespace kuvo
