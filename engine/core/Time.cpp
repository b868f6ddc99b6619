/*
 * Keeps the frame clock in one static state that the calls here read and write. BeginFrame turns
 * the raw delta into scaled and unscaled deltas and adds them to the running totals, while the
 * setters refuse or replace values that would spoil later frames.
 */
#include "engine/core/Time.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {
struct TimeState {
    float deltaTime = 0.0f;
    float unscaledDeltaTime = 0.0f;
    float fixedDeltaTime = 0.02f;
    float timeScale = 1.0f;
    double time = 0.0;
    double unscaledTime = 0.0;
    int64_t frameCount = 0;
    int targetFrameRate = -1;
    bool inFixedStep = false;
};
TimeState& State() {
    static TimeState state;
    return state;
}
}  // namespace

// UnscaledDeltaTime has no such switch and keeps the frame's value during a fixed step.
float Time::DeltaTime() { return State().inFixedStep ? State().fixedDeltaTime : State().deltaTime; }
void Time::SetInFixedStep(bool inFixedStep) { State().inFixedStep = inFixedStep; }
bool Time::InFixedStep() { return State().inFixedStep; }
float Time::UnscaledDeltaTime() { return State().unscaledDeltaTime; }
float Time::FixedDeltaTime() { return State().fixedDeltaTime; }
void Time::SetFixedDeltaTime(float seconds) {
    if (std::isfinite(seconds) && seconds > 0.0f) State().fixedDeltaTime = seconds;
}
float Time::TimeScale() { return State().timeScale; }
void Time::SetTimeScale(float scale) {
    // A negative scale becomes 0, which stops scaled time; NaN or infinity falls back to 1.
    State().timeScale = std::isfinite(scale) ? std::max(0.0f, scale) : 1.0f;
}
double Time::TimeSinceStart() { return State().time; }
double Time::UnscaledTimeSinceStart() { return State().unscaledTime; }
int64_t Time::FrameCount() { return State().frameCount; }
int Time::TargetFrameRate() { return State().targetFrameRate; }
void Time::SetTargetFrameRate(int fps) { State().targetFrameRate = fps <= 0 ? -1 : fps; }

void Time::BeginFrame(float unscaledDelta) {
    TimeState& s = State();
    if (!std::isfinite(unscaledDelta) || unscaledDelta < 0.0f) unscaledDelta = 0.0f;
    s.unscaledDeltaTime = unscaledDelta;
    // A delta of 0.016 at scale 0.5 gives 0.008. A scale set later in the frame counts from the
    // next one.
    s.deltaTime = unscaledDelta * s.timeScale;
    s.unscaledTime += unscaledDelta;
    s.time += s.deltaTime;
    ++s.frameCount;
}

void Time::Reset() { State() = TimeState{}; }

}  // namespace engine
