#pragma once
// The level's countdown and the player's level on the HUD: the time left with its bar and the
// stars it would earn now, the character's level with its progress bar. When the time runs out
// the player is offered extra time once (a rewarded ad); otherwise, or the second time, the
// level is lost.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Subscription.h"
#include "engine/core/Timers.h"

#include <functional>
#include <memory>
#include <string>

namespace engine {
class Text;
}

namespace kuvo {

class ProgressBarView;
class StarRowView;

class LevelState final : public engine::Component {
public:
    static constexpr float LEVEL_POP_SCALE = 1.5f;
    static constexpr float LEVEL_POP_SECONDS = 0.2f;

    // ---- Scene wiring (set by the scene builder) ----
    engine::Handle<engine::Text> countDownText;
    engine::Handle<ProgressBarView> TimeBar;
    engine::Handle<engine::Text> CharacterLevelText;
    engine::Handle<ProgressBarView> LevelBar;
    engine::Handle<StarRowView> ProgressStars;  // earned ones gold, the rest grey

    // A fresh countdown of the map's time, not running yet; extra time unused.
    void Reset();
    // Starts the countdown and its once-a-second display.
    void OnGameStart();
    // The countdown's remaining seconds; 0 without a countdown.
    float GetGameTime() const;
    bool HasCountdown() const { return countdownTimer != nullptr; }
    bool IsCountdownRunning() const { return countdownTimer != nullptr && countdownTimer->IsRunning(); }
    // The player's level and its progress.
    void SetLevelState();
    // The clock, the bar and the star preview for `t` seconds left.
    void UpdateTimerText(float t);
    // The extra-time popup's answers, after it has closed.
    void OnAddMoreTime();
    void OnLoseGame();
    void OnEatItem() { SetLevelState(); }
    void OnLevelUp() { SetLevelState(); }

    // Opens the extra-time offer; false when it can't be opened. The game scene's popup layer by
    // default; an empty opener restores it.
    using ExtraTimeOpener = std::function<bool()>;
    static void SetExtraTimeOpener(ExtraTimeOpener opener);

    // "01:15", or "01:01:01" from an hour up; negative time shows as zero.
    static std::string FormatCountdown(float t);

    float time = 0.0f;           // length of the current countdown
    int CurrentLevelSize = 0;    // the player level last shown
    bool IsAddedTimeUsed = false;
    bool IsEndGame = false;      // "LoseGame" has been sent
    // The countdown ran out and the extra-time offer is open.
    bool IsOfferingExtraTime() const { return offering; }

    void Update() override;
    void OnDisable() override;

private:
    void CreateNewTimer(float seconds);
    void EndGameTime();
    engine::Routine DisplayLoop();

    std::unique_ptr<engine::CountdownTimer> countdownTimer;
    engine::Subscription timerStopped;
    engine::RoutineId timerCoroutine{};
    bool offering = false;
};

}  // namespace kuvo
