/*
 * Holds the single set of calls that the level popups share, with fallback answers in place until
 * the game assigns its own. Most fallbacks return a fixed value or do nothing, while energy,
 * highest level and reward grants go to DBMapping.
 */
#include "game/ui/popups/LevelPopupFlow.h"

#include "engine/core/Debug.h"
#include "game/core/DBMapping.h"

namespace kuvo {
namespace {

// BuildLuckySpin, BuildSlotRow and BuildOptionList are left empty here, so callers must test them
// before calling.
LevelPopupFlow Unfilled() {
    LevelPopupFlow flow;
    flow.CurrentLevel = [] { return 0; };
    flow.CurrentMap = [] { return std::optional<LevelContents>(); };
    flow.MaxLevelReached = [] { return DBMapping::MaxLevelReached(); };
    flow.TotalEnergy = [] { return DBMapping::TotalEnergy(); };
    flow.IsUnlimitedEnergy = [] { return false; };
    flow.StartGame = [](const LevelPopupFlow::Action&) {
        engine::Debug::LogWarning("No game flow to start a level with");
    };
    flow.UnlockNextLevel = [](int) {};
    flow.SetCompleteData = [] {};
    flow.SetCollectedDataWhenLose = [] {};
    flow.AddReward = [](const MapReward& reward) { DBMapping::AddReward(reward); };
    flow.LeaveLevel = [](SceneType, bool) {};
    flow.ReplayGame = [] {};
    flow.IsTutorialCompleted = [] { return true; };
    flow.IsBackHome = [] { return false; };
    flow.LevelRun.GameStarAchieved = [] { return 0; };
    flow.LevelRun.IsGoalCompleted = [](size_t) { return false; };
    flow.LevelRun.OnAddMoreTime = [] {};
    flow.LevelRun.OnLoseGame = [] {};
    flow.LevelRun.ShowLuckySpin = [](engine::Transform&, const std::function<void(int)>&) { return false; };
    flow.Boosters.InitializeOptions = [] { return false; };
    flow.Boosters.FindOption = [](engine::Component&, BoosterItemType) -> engine::Component* { return nullptr; };
    return flow;
}

}  // namespace

LevelPopupFlow& LevelPopupFlow::Get() {
    static LevelPopupFlow flow = Unfilled();
    return flow;
}

// Assigns into the same object, so references from Get stay valid, but every hook filled earlier
// is replaced.
void LevelPopupFlow::Reset() { Get() = Unfilled(); }

}  // namespace kuvo
