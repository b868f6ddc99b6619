#include "game/ui/popups/LevelPopupFlow.h"

#include "engine/core/Debug.h"
#include "game/core/DBMapping.h"
#include "game/economy/currency/CurrencyHandler.h"
#include "game/economy/currency/GameFeatureManager.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlayManager.h"
#include "game/tutorial/TutorialManager.h"

namespace kuvo {
namespace {

// One line per missing answer, not one per frame or tap.
void WarnOnce(bool& warned, const char* what) {
    if (warned) return;
    warned = true;
    engine::Debug::LogWarningFormat("The level run has not installed {}", what);
}

LevelRunHooks Fallbacks() {
    static bool stars = false, target = false, addTime = false, lose = false;
    LevelRunHooks hooks;
    hooks.GameStarAchieved = [] {
        WarnOnce(stars, "its star count: no star");
        return 0;
    };
    hooks.IsTargetCompleted = [](const ITarget&) {
        WarnOnce(target, "its goal check: no goal met");
        return false;
    };
    hooks.OnAddMoreTime = [] { WarnOnce(addTime, "its extra time"); };
    hooks.OnLoseGame = [] { WarnOnce(lose, "its loss"); };
    hooks.ShowLuckySpin = [](engine::Transform&, const std::function<void(int)>&) { return false; };
    return hooks;
}

LevelPopupFlow GameCalls() {
    LevelPopupFlow flow;
    flow.CurrentLevel = [] { return GameManager::currentLevel; };
    flow.CurrentMap = [] { return GameManager::currentMap(); };
    flow.MaxLevelReached = [] { return DBMapping::MaxLevelReached(); };
    flow.TotalEnergy = [] { return CurrencyHandler::TotalEnergy(); };
    flow.IsUnlimitedEnergy = [] { return GameFeatureManager::IsEnergyTimerRunning(); };
    flow.StartGame = [](const LevelPopupFlow::Action& callback) { GameManager::StartGame(callback); };
    flow.UnlockNextLevel = [](int stars) { GameManager::UnlockNextLevel(stars); };
    flow.SetCompleteData = [] { GameManager::SetCompleteData(); };
    flow.SetCollectedDataWhenLose = [] { GameManager::SetCollectedDataWhenLose(); };
    flow.AddReward = [](const MapReward& reward) { DBMapping::AddReward(reward); };
    flow.LeaveLevel = [](SceneType scene, bool isNext) { GamePlayManager::LoadSceneAsync(scene, isNext); };
    flow.ReplayGame = [] { GamePlayManager::ReplayGame(); };
    flow.IsTutorialCompleted = [] { return TutorialManager::IsTutorialCompleted(); };
    flow.IsBackHome = [] { return TutorialManager::IsBackHome(); };
    flow.LevelRun = Fallbacks();
    return flow;
}

}  // namespace

LevelPopupFlow& LevelPopupFlow::Get() {
    static LevelPopupFlow flow = GameCalls();
    return flow;
}

void LevelPopupFlow::Reset() { Get() = GameCalls(); }

}  // namespace kuvo
