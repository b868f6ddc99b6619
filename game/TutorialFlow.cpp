#include "game/TutorialFlow.h"

#include "game/actors/input/SingleJoystick.h"
#include "game/core/types/SceneType.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlayManager.h"
#include "game/level/GameplayStart.h"

namespace kuvo {

namespace {

// The level's movement stick while it takes presses.
SingleJoystick* LevelStick() {
    const GamePlayManager* level = GamePlayManager::Instance();
    if (level == nullptr) return nullptr;
    SingleJoystick* stick = level->singleJoystick.Resolve();
    return stick != nullptr && stick->IsActiveAndEnabled() ? stick : nullptr;
}

}  // namespace

TutorialStepFlow MakeTutorialStepFlow() {
    return {
        .LoadIntroStory = [] { GameManager::LoadSceneAsync(SceneType::TutorialScene); },
        // Level 1 selected and launched at once: no start popup, no energy.
        .StartLevelOne = [] { GameManager::StartLevel(1); },
        .CurrentScene = [] { return GameManager::CurrentScene; },
        // The start board has gone and the level may start; the stick takes presses by then.
        .IsGameReady = [] { return GamePlayManager::IsGameReady() && LevelStick() != nullptr; },
        .JoystickTutorParent = []() -> engine::Transform* {
            const GamePlayManager* level = GamePlayManager::Instance();
            const GameplayStart* board = level != nullptr ? level->gameplayStart.Resolve() : nullptr;
            return board != nullptr ? board->JoystickTutorParent.Resolve() : nullptr;
        },
        .OnStickPressed =
            [](std::function<void()> pressed) {
                SingleJoystick* stick = LevelStick();
                if (stick == nullptr) return engine::Subscription();
                return stick->OnTouchControllerDown.AddListener(*stick, std::move(pressed));
            },
    };
}

}  // namespace kuvo
