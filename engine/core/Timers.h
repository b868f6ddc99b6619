#pragma once
// Countdown and stopwatch timers, ticked by hand with a delta (scaled or not, as the owner
// chooses), with start and stop events.
#include "engine/core/Event.h"

namespace engine {

// Start and stop events: listeners are Subscriptions (see Subscription.h).
using TimerEvent = Event<>;

class Timer {
public:
    explicit Timer(float initialTime) : initialTime(initialTime), time(initialTime) {}
    virtual ~Timer() = default;

    TimerEvent OnTimerStart;
    TimerEvent OnTimerStop;

    float GetInitialTime() const { return initialTime; }
    void SetInitialTime(float seconds) { initialTime = seconds; }
    float GetTime() const { return time; }
    bool IsRunning() const { return running; }
    // Remaining share of the initial time: time / initial, 0 when the initial time is 0.
    float Progress() const { return initialTime != 0.0f ? time / initialTime : 0.0f; }

    // Time goes back to the initial time; a stopped timer starts running and raises start.
    virtual void Start();
    // A running timer stops and raises stop.
    void Stop();
    void Pause() { paused = true; }
    void Resume() { paused = false; }
    bool IsPaused() const { return paused; }
    // Back to the initial time (or a new one), keeping the running state.
    void Reset() { time = initialTime; }
    void Reset(float newInitialTime) { initialTime = newInitialTime; time = newInitialTime; }

    virtual void Tick(float deltaTime) = 0;

protected:
    float initialTime;
    float time;
    bool running = false;
    bool paused = false;
};

// Counts down from the initial time; stops (raising stop once) when it reaches 0 or less.
class CountdownTimer final : public Timer {
public:
    explicit CountdownTimer(float seconds) : Timer(seconds) {}
    void Tick(float deltaTime) override;
    bool IsFinished() const { return time <= 0.0f; }
    // Adds time while running (a stopped countdown ignores it).
    void AddTime(float seconds);
};

// Counts up from 0 while running.
class StopwatchTimer final : public Timer {
public:
    StopwatchTimer() : Timer(0.0f) {}
    void Start() override;
    void Tick(float deltaTime) override;
};

}  // namespace engine
