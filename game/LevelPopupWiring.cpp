#include "game/LevelPopupWiring.h"

#include "engine/core/Debug.h"
#include "game/core/DBMapping.h"
#include "game/core/settings/GameSettings.h"
#include "game/economy/currency/CurrencyHandler.h"
#include "game/economy/currency/GameFeatureManager.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlayManager.h"
#include "game/level/IMap.h"
#include "game/level/TargetType.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/popups/LevelPopupFlow.h"

namespace kuvo {
namespace {

// The goal creature's emoji: the enemy setting of an enemy goal, the boss setting of a boss
// goal; empty when no setting is found.
std::string GoalIcon(const ITarget& target) {
    const GameSettings* settings = GameManager::gameSettings();
    if (settings == nullptr) return {};
    const CharacterSetting* setting = target.targetType == TargetType::Boss
                                          ? settings->GetBossSetting(target.GetBossType())
                                          : settings->GetEnemySetting(target.GetEnemyType());
    return setting != nullptr ? setting->Icon : std::string();
}

std::optional<LevelContents> ContentsOf(const IMap* map) {
    if (map == nullptr) return std::nullopt;
    LevelContents contents;
    for (const ITarget& target : map->Targets) contents.Goals.push_back({GoalIcon(target), target.Amount});
    contents.Rewards = map->Rewards;
    return contents;
}

// One line per missing answer of the level run, not one per frame or tap.
void WarnOnce(bool& warned, const char* what) {
    if (warned) return;
    warned = true;
    engine::Debug::LogWarningFormat("The level run has not installed {}", what);
}

}  // namespace

void OpenLevelPopupFlow() {
    LevelPopupFlow& flow = LevelPopupFlow::Get();
    flow.CurrentLevel = [] { return GameManager::currentLevel; };
    flow.CurrentMap = [] { return ContentsOf(GameManager::currentMap()); };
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

    // The level run's own answers go here as its calls land; until then the popups hear these.
    static bool stars = false, goals = false, addTime = false, lose = false;
    flow.LevelRun.GameStarAchieved = [] {
        WarnOnce(stars, "its star count: no star");
        return 0;
    };
    flow.LevelRun.IsGoalCompleted = [](size_t) {
        WarnOnce(goals, "its goal check: no goal met");
        return false;
    };
    flow.LevelRun.OnAddMoreTime = [] { WarnOnce(addTime, "its extra time"); };
    flow.LevelRun.OnLoseGame = [] { WarnOnce(lose, "its loss"); };
}

}  // namespace kuvo
