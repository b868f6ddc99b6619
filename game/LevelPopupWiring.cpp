/*
 * Connects the level popups to the game by filling the function slots of LevelPopupFlow, so the
 * popups call through that door instead of naming the managers. The slots capture nothing and look
 * up the current map, level state or booster injection on each call, so they follow scene changes
 * without being filled again. Where the thing asked for is absent, the slots that look it up
 * answer with an empty value, false or null, or do nothing.
 */
#include "game/LevelPopupWiring.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "game/actors/boosters/BoosterInjection.h"
#include "game/actors/boosters/BoosterOption.h"
#include "game/actors/boosters/BoosterSlot.h"
#include "game/core/DBMapping.h"
#include "game/core/settings/GameSettings.h"
#include "game/economy/currency/CurrencyHandler.h"
#include "game/economy/currency/GameFeatureManager.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlayManager.h"
#include "game/level/IMap.h"
#include "game/level/LevelController.h"
#include "game/level/LevelState.h"
#include "game/level/LuckySpinController.h"
#include "game/level/TargetType.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/popups/LevelPopupFlow.h"

namespace kuvo {
namespace {

// The goal creature's emoji: the enemy setting of an enemy goal, the boss setting of a boss
// goal; empty when no setting is found.
std::string GoalIcon(const ITarget& target) {
    // Any target that isn't a boss goal is looked up as an enemy, so a new kind of target would
    // need its own branch here.
    const GameSettings* settings = GameManager::gameSettings();
    if (settings == nullptr) return {};
    const CharacterSetting* setting = target.targetType == TargetType::Boss
                                          ? settings->GetBossSetting(target.GetBossType())
                                          : settings->GetEnemySetting(target.GetEnemyType());
    return setting != nullptr ? setting->Icon : std::string();
}

// No map gives nullopt, which differs from a map without goals: that gives contents with an empty
// goal list. Goals keep the order of the map's targets, and IsGoalCompleted relies on that order
// when it takes a goal's index.
std::optional<LevelContents> ContentsOf(const IMap* map) {
    if (map == nullptr) return std::nullopt;
    LevelContents contents;
    for (const ITarget& target : map->Targets) contents.Goals.push_back({GoalIcon(target), target.Amount});
    contents.Rewards = map->Rewards;
    return contents;
}

// The level state of the game scene's level, or null outside a level (logged).
LevelState* LevelStateOfScene() {
    // Either a missing controller or a state handle that no longer resolves ends in null, and both
    // callers then skip their call.
    LevelController* level = LevelController::Instance();
    LevelState* state = level != nullptr ? level->levelState.Resolve() : nullptr;
    if (state == nullptr) engine::Debug::LogWarning("No level to hear the extra-time choice");
    return state;
}

}  // namespace

// Must run before a popup uses the door. Running it again only replaces the slots with the same
// calls.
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

    flow.LevelRun.GameStarAchieved = [] { return GamePlayManager::GameStarAchieved(); };
    // The index counts from zero into the current map's targets: with two targets, goal 1 asks
    // about the second and goal 2 is out of range and gives false. The null and range tests must
    // stay ahead of the lookup.
    flow.LevelRun.IsGoalCompleted = [](size_t goal) {
        const IMap* map = GameManager::currentMap();
        return map != nullptr && goal < map->Targets.size() && GamePlayManager::IsTargetCompleted(map->Targets[goal]);
    };
    flow.LevelRun.OnAddMoreTime = [] {
        if (LevelState* state = LevelStateOfScene()) state->OnAddMoreTime();
    };
    flow.LevelRun.OnLoseGame = [] {
        if (LevelState* state = LevelStateOfScene()) state->OnLoseGame();
    };
    flow.LevelRun.BuildLuckySpin = [](engine::Transform& host) { LuckySpinController::Build(host); };
    // Looks for the reel under the same host that BuildLuckySpin was given. False means no reel
    // was found and the receiver was not passed on, so the caller must not wait for a result.
    flow.LevelRun.ShowLuckySpin = [](engine::Transform& host, std::function<void(int)> receiver) {
        LuckySpinController* reel = host.GetGameObject().GetComponentInChildren<LuckySpinController>(true);
        if (reel == nullptr) return false;
        reel->ShowSpinPopup(std::move(receiver));
        return true;
    };

    using namespace Models::BoosterModel;
    flow.Boosters.BuildSlotRow = [](engine::Transform& host) { BuildBoosterSlotRow(host); };
    // The list is handed out as a plain component, so the door needn't name the booster type.
    // FindOption turns it back.
    flow.Boosters.BuildOptionList = [](engine::Transform& host, glm::vec2 size) -> engine::Component* {
        return &BuildBoosterOptionList(host, size);
    };
    // False tells the caller that there is no current injection and no options were set up.
    flow.Boosters.InitializeOptions = [] {
        BoosterInjection* injection = BoosterInjection::Current();
        if (injection == nullptr) return false;
        injection->InitializeOptionsBooster();
        return true;
    };
    // Expects the component that BuildOptionList returned. The cast gives null for any other
    // component, and the answer is then null rather than a misread object.
    flow.Boosters.FindOption = [](engine::Component& list, BoosterItemType type) -> engine::Component* {
        auto* options = dynamic_cast<BoosterOptionHandler*>(&list);
        return options != nullptr ? options->GetBoosterOption(type) : nullptr;
    };
}

}  // namespace kuvo
