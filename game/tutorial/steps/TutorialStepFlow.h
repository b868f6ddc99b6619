#pragma once
// What the first steps need of the game's flow, the level and its stick, all of which sit above
// the tutorial's folder: the boot hands them over (RegisterTutorialSteps). Unset, a step does
// nothing that needs them and waits as it would for a level that never gets ready.
#include "engine/core/Subscription.h"

#include <functional>
#include <string>

namespace engine {
class Transform;
}

namespace kuvo {

struct TutorialStepFlow {
    std::function<void()> LoadIntroStory;       // the intro story's scene
    std::function<void()> StartLevelOne;        // level 1 at once: no level-start popup, no energy
    std::function<std::string()> CurrentScene;  // the scene last asked for (set as its load begins)
    std::function<bool()> IsGameReady;          // the level's start board let the level start
    // Where the joystick hand goes: the start board's marker over the stick; null before the
    // level is ready.
    std::function<engine::Transform*()> JoystickTutorParent;
    // Listens to every press on the level's movement stick; the subscription reads inactive once
    // the stick is gone (an empty one when there is no stick).
    std::function<engine::Subscription(std::function<void()>)> OnStickPressed;
};

// The flow the step classes use, as the boot handed it over.
const TutorialStepFlow& CurrentTutorialStepFlow();

}  // namespace kuvo
