/*
 * Moves a timer's time by the delta given to Tick, and raises start or stop only when the running
 * flag changes.
 */
#include "engine/core/Timers.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Timer::Start() {
    time = initialTime;
    paused = false;
    if (!running) {
        running = true;
        OnTimerStart.Invoke();
    }
}

void Timer::Stop() {
    if (!running) return;
    // Cleared before the event, so a listener calling Stop again does nothing and one calling
    // Start restarts the timer.
    running = false;
    OnTimerStop.Invoke();
}

void CountdownTimer::Tick(float deltaTime) {
    if (!running || paused || !std::isfinite(deltaTime)) return;
    if (time > 0.0f) time -= deltaTime;
    if (time <= 0.0f) Stop();
}

void CountdownTimer::AddTime(float seconds) {
    if (running && std::isfinite(seconds)) time += seconds;
}

void StopwatchTimer::Start() {
    time = 0.0f;
    paused = false;
    if (!running) {
        running = true;
        OnTimerStart.Invoke();
    }
}

void StopwatchTimer::Tick(float deltaTime) {
    if (running && !paused && std::isfinite(deltaTime)) time += deltaTime;
}

}  // namespace engine
