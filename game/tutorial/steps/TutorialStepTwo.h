#pragma once
// The tutorial's second step: level 1 and the movement stick. Its first routine starts level 1
// straight away (no level-start popup, no energy) and waits for the game scene; the second waits
// for the level to be ready, shows the joystick hand over the stick with the step's story, and
// the player's first press on the stick advances, which completes the step: the hand goes and
// the saved step becomes 3 (due on the home screen after level 1 is won). A level left before
// any press (played with the keys, or lost standing still), even before its stick got ready,
// ends the step as well, so the hand never stays over another screen and nobody is held back.
#include "engine/core/Routine.h"
#include "engine/core/Subscription.h"
#include "game/tutorial/TutorialStep.h"

#include <memory>

namespace kuvo {

class TutorialStepTwo final : public TutorialStep {
public:
    using TutorialStep::TutorialStep;

    static constexpr float POLL_SECONDS = 0.1f;
    // The game scene's load begins within a few frames of the start; a level that never gets
    // there (its map is missing) must not keep the step waiting for good.
    static constexpr float SCENE_GIVE_UP_SECONDS = 30.0f;
    static constexpr float FADING_SECONDS = 1.0f;

    void OnCompleted() override;

protected:
    bool RunSubStep(int subStep) override;

private:
    static engine::Routine StartLevelRoutine(std::shared_ptr<TutorialStepTwo> self);
    static engine::Routine TeachJoystickRoutine(std::shared_ptr<TutorialStepTwo> self);

    // The stick's presses advance the step; the listener ends with the stick or with the step.
    engine::Subscription stickPressed;
};

}  // namespace kuvo
