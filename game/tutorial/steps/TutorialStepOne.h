#pragma once
// The tutorial's first step: the intro story. Its one routine loads "TutorialScene"; the story's
// end (watched or skipped) advances the step, which completes it and starts the step due next at
// once, so the player goes straight from the story into level 1.
#include "game/tutorial/TutorialStep.h"

namespace kuvo {

class TutorialStepOne final : public TutorialStep {
public:
    using TutorialStep::TutorialStep;

    void OnCompleted() override;

protected:
    bool RunSubStep(int subStep) override;
};

}  // namespace kuvo
