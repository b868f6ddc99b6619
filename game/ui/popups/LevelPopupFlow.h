#pragma once
// What the level's popups (start, complete, fail, pause, extra time) ask of the game flow and of
// the level run, in one place. Each member starts as the game's own call (GameManager,
// GamePlayManager, the currency handler, the data store, the tutorial); tests put small fakes in
// to drive a popup's rules, and Reset puts the game's calls back.
//
// LevelRun holds what the level run answers: the stars of the countdown, whether a goal is met,
// the extra time and the loss, the lucky spin. Where the level run has no such call yet, its
// member answers: no star, no goal met, an extra-time choice that does nothing (each logged
// once), and no spin (the complete popup then hides its spin button).
#include "game/core/settings/MapReward.h"
#include "game/core/types/SceneType.h"
#include "game/level/IMap.h"
#include "game/level/ITarget.h"

#include <functional>

namespace engine {
class Transform;
}

namespace kuvo {

struct LevelRunHooks {
    using Action = std::function<void()>;
    std::function<int()> GameStarAchieved;                 // stars of the level just won
    std::function<bool(const ITarget&)> IsTargetCompleted;  // a goal of the level is met
    Action OnAddMoreTime;                                   // the extra time was paid for
    Action OnLoseGame;                                      // the extra time was declined
    // Builds the reel under the complete popup's host (once, when the popup is built).
    std::function<void(engine::Transform& host)> BuildLuckySpin;
    // Spins the reel built under `host`; the receiver gets the rate it landed on. False when no
    // reel can spin.
    std::function<bool(engine::Transform& host, std::function<void(int rate)> receiver)> ShowLuckySpin;
};

struct LevelPopupFlow {
    using Action = std::function<void()>;

    std::function<int()> CurrentLevel;
    std::function<const IMap*()> CurrentMap;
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

    static LevelPopupFlow& Get();
    static void Reset();
};

}  // namespace kuvo
