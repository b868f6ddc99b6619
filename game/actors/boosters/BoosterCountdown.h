#pragma once
// A booster's countdown: started at its start value, ticked with the frame's scaled time, and
// stopped either by running out or by Stop; either way the stop notification runs once.
// Stopping a countdown that is not running does nothing.
#include <functional>
#include <utility>

namespace kuvo::BoosterSystem {

class BoosterCountdown {
public:
    explicit BoosterCountdown(float startValue) : startValue(startValue) {}

    void SetOnStop(std::function<void()> fn) { onStop = std::move(fn); }
    void Start() {
        remaining = startValue;
        running = true;
    }
    void Tick(float deltaTime) {
        if (!running) return;
        if (remaining > 0.0f) remaining -= deltaTime;
        if (remaining <= 0.0f) Stop();
    }
    void Stop() {
        if (!running) return;
        running = false;
        if (onStop) onStop();
    }
    bool IsRunning() const { return running; }
    float GetTime() const { return remaining > 0.0f ? remaining : 0.0f; }

private:
    float startValue = 0.0f;
    float remaining = 0.0f;
    bool running = false;
    std::function<void()> onStop;
};

}  // namespace kuvo::BoosterSystem
