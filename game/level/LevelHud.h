#pragma once
// The game scene's interface over the map: the goals HUD (goal slots, the countdown with its bar
// and stars, the player's level and progress, the pause button), the movement stick, the start
// board, and the places the boosters' panel and the off-screen arrows are put into.
#include "engine/core/Object.h"

#include <functional>

namespace engine {
class Canvas;
class GameObject;
class RectTransform;
class Scene;
}  // namespace engine

namespace kuvo {

class GamePlayManager;
class GameplayStart;
class LevelController;

struct LevelHudParts {
    engine::Handle<LevelController> levelController;
    engine::Handle<GameplayStart> gameplayStart;
    engine::Handle<engine::GameObject> joystick;  // null without a stick builder
};

class LevelHud {
public:
    static constexpr int HUD_SORTING_ORDER = 10;
    static constexpr int BOARD_SORTING_ORDER = 20;
    // Names of the places other parts of the game fill, under Canvas "LevelHud"/SafeArea.
    static constexpr const char* BOOSTER_PANEL_PLACE = "BoosterPanelPlace";
    static constexpr const char* ARROWS_PLACE = "ArrowsPlace";

    // Builds the movement stick over `area` (a touch area stretched over the screen) and wires it
    // to the level run; returns the stick's object. The input layer fills it (the level world
    // only places it); without one the level is steered by keys and controllers alone.
    using JoystickBuilder = std::function<engine::GameObject*(engine::RectTransform& area, GamePlayManager& level)>;
    static void SetJoystickBuilder(JoystickBuilder builder);

    static LevelHudParts Build(engine::Scene& scene, GamePlayManager& level);
};

}  // namespace kuvo
