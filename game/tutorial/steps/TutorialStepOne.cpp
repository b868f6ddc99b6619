#include "game/tutorial/steps/TutorialStepOne.h"

#include "game/core/types/SceneType.h"
#include "game/level/GameManager.h"
#include "game/tutorial/TutorialManager.h"

namespace kuvo {

bool TutorialStepOne::RunSubStep(int subStep) {
    if (subStep != 1) return false;
    // The fading screen stays on over the load; the story's first routine takes it off.
    GameManager::LoadSceneAsync(SceneType::TutorialScene);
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
