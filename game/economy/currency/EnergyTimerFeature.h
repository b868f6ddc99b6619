#pragma once
// One period of unlimited energy: a countdown of the seconds granted, ticked by the manager
// every frame in scaled game time (so it stands still while the game is paused), announced by
// messages: "OnEnergyTimerStart" with the seconds granted when it starts,
// "OnUpdateEnergyTimerCountDown" with the seconds left at once and then every second while it
// runs, and "OnEnergyTimerStop" with the seconds granted when it has run out.
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Subscription.h"
#include "engine/core/Timers.h"
#include "game/economy/currency/TimeBaseState.h"

#include <functional>
#include <memory>

namespace engine {
class Component;
}

namespace kuvo {

class EnergyTimerFeature final : public TimeBaseState {
public:
    // `routineHost` runs the once-a-second broadcast; the feature must not outlive it.
    EnergyTimerFeature(float time, engine::Component& routineHost);

    // Starts a period of `time` seconds (a time of 0 or less keeps the last granted length):
    // the countdown restarts from the full length, which raises "OnEnergyTimerStart", and the
    // broadcast begins.
    void OnInitialize(float time);
    void OnEnter() override;
    // Ticks the countdown by the frame's scaled delta.
    void Update() override;
    // "OnEnergyTimerStop", then the end action.
    void OnExit() override;

    // Adds seconds to a running countdown; nothing when none runs.
    void AddMoreEnergyTime(float addedTime);
    float TimeLeft() const;  // the countdown's seconds while it runs, else 0
    bool IsRunning() const;

    void OnStartEnergyTimer();
    void OnStopEnergyTimer();

    float EnergyElasTime = 0.0f;             // seconds granted when the period started
    std::function<void()> OnEndEnergyTimer;  // run when the period ends

private:
    engine::Routine OnTimerRunning();

    std::unique_ptr<engine::CountdownTimer> countdownTimer;  // made on first use
    engine::Subscription timerStarted;
    engine::Subscription timerStopped;
    engine::Handle<engine::Component> host;
    engine::RoutineId broadcast;
};

}  // namespace kuvo
