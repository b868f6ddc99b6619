#pragma once
// What the level's popups (start, complete, fail, pause, extra time) ask of the game flow and of
// the level run, in one place. Those sit above the popups' layer, so the boot fills each member
// with the game's own call (game/LevelPopupWiring.cpp); tests put small fakes in to drive a
// popup's rules. Until filled (and after Reset) each answers as if no game were there: no level
// and no map, nothing starts or is left, no tutorial runs, no star, no goal met, no spin (the
// complete popup then has no spin button), no booster selection; the data store's own questions
// and grants still work.
#include "game/core/settings/MapReward.h"
#include "game/core/types/BoosterItemType.h"
#include "game/core/types/SceneType.h"

#include <glm/vec2.hpp>

#include <cstddef>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace engine {
class Component;
class Transform;
}  // namespace engine

namespace kuvo {

// One goal of a level as the popups show it: the creature's emoji (empty when it has none) and
// how many to eat.
struct LevelGoal {
    std::string Icon;
    int Amount = 0;
};

// What a level's map holds for its popups: its goals and its first-clear rewards, in order.
struct LevelContents {
    std::vector<LevelGoal> Goals;
    std::vector<MapReward> Rewards;
};

struct LevelRunHooks {
    using Action = std::function<void()>;
    std::function<int()> GameStarAchieved;                 // stars of the level just won
    std::function<bool(size_t goalIndex)> IsGoalCompleted;  // goal i of the current map is met
    Action OnAddMoreTime;                                   // the extra time was paid for
    Action OnLoseGame;                                      // the extra time was declined
    // Builds the reel under the complete popup's host (once, when the popup is built).
    std::function<void(engine::Transform& host)> BuildLuckySpin;
    // Spins the reel built under `host`; the receiver gets the rate it landed on. False when no
    // reel can spin.
    std::function<bool(engine::Transform& host, std::function<void(int rate)> receiver)> ShowLuckySpin;
};

// The pre-level booster selection's two views, which the boosters build into these popups.
struct BoosterSelectionHooks {
    // The slot row, under the level-start popup's host.
    std::function<void(engine::Transform& host)> BuildSlotRow;
    // The option list under the options popup's host, `size` big; its component, or null.
    std::function<engine::Component*(engine::Transform& host, glm::vec2 size)> BuildOptionList;
    // Fills the option list for the slot being edited; false when there is no selection to fill.
    std::function<bool()> InitializeOptions;
    // The list's tile of a booster kind, or null.
    std::function<engine::Component*(engine::Component& list, BoosterItemType type)> FindOption;
};

struct LevelPopupFlow {
    using Action = std::function<void()>;

    std::function<int()> CurrentLevel;
    std::function<std::optional<LevelContents>()> CurrentMap;  // nothing when the level has no map
    std::function<int()> MaxLevelReached;
    std::function<int()> TotalEnergy;
    std::function<bool()> IsUnlimitedEnergy;  // an unlimited-energy period runs
    std::function<void(Action)> StartGame;
    std::function<void(int stars)> UnlockNextLevel;
    Action SetCompleteData;
    Action SetCollectedDataWhenLose;
    std::function<void(const MapReward&)> AddReward;
    std::function<void(SceneType, bool isNext)> LeaveLevel;
    Action ReplayGame;
    std::function<bool()> IsTutorialCompleted;
    std::function<bool()> IsBackHome;
    LevelRunHooks LevelRun;
    BoosterSelectionHooks Boosters;

    static LevelPopupFlow& Get();
    // Back to the answers of no game being there.
    static void Reset();
};

}  // namespace kuvo
