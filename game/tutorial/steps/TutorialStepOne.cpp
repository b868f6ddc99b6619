#include "game/tutorial/steps/TutorialStepOne.h"

#include "engine/core/Debug.h"
#include "game/tutorial/TutorialManager.h"
#include "game/tutorial/steps/TutorialStepFlow.h"

namespace kuvo {

bool TutorialStepOne::RunSubStep(int subStep) {
    if (subStep != 1) return false;
    // The fading screen stays on over the load; the story's first routine takes it off.
    if (const TutorialStepFlow& flow = CurrentTutorialStepFlow(); flow.LoadIntroStory)
        flow.LoadIntroStory();
    else
        engine::Debug::LogError("Can't load the intro story: the game flow gave the tutorial no way to");
    return true;
}

void TutorialStepOne::OnCompleted() {
    const bool wasFinished = IsFinished;
    TutorialStep::OnCompleted();
    if (wasFinished || !IsFinished) return;
    // Nothing else runs between the story and the level: step two is due at the same level.
    TutorialManager::CheckTutorialEvent();
}

}  // namespace kuvo
