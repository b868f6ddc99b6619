#include "game/tutorial/TutorialManager.h"

#include "game/core/save/DataManager.h"

#include <utility>

namespace kuvo {

void TutorialManager::SetGameFlowHooks(GameFlowHooks hooks) { flowHooks = std::move(hooks); }

bool TutorialManager::IsTutorialCompleted() {
    return SaveLoadSystem::DataManager::tutorialDB.IsTutorialCompleted || (flowHooks.IsSkipTutorial && flowHooks.IsSkipTutorial());
}
int TutorialManager::CurrentStep() { return SaveLoadSystem::DataManager::tutorialDB.Step; }
int TutorialManager::CurrentSubStep() { return SaveLoadSystem::DataManager::tutorialDB.SubStep; }
bool TutorialManager::IsTutorialStep(int step) { return IsTutorial && SaveLoadSystem::DataManager::tutorialDB.Step == step; }
bool TutorialManager::IsTutorialLevel() { return false; }

void TutorialManager::StartTutorial() {
    if (flowHooks.StartLevel) flowHooks.StartLevel(1);
}
void TutorialManager::CheckTutorialEvent() {}

}  // namespace kuvo
