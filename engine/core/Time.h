#pragma once
// Frame timing. Scaled values follow timeScale; unscaled ones do not.
#include <cstdint>

namespace engine {

class Time {
public:
    static float DeltaTime();            // scaled frame delta, seconds
    static float UnscaledDeltaTime();
    static float FixedDeltaTime();       // 0.02 by default
    static void SetFixedDeltaTime(float seconds);
    static float TimeScale();
    static void SetTimeScale(float scale);   // clamped to >= 0
    static double TimeSinceStart();          // scaled seconds since start
    static double UnscaledTimeSinceStart();
    static int64_t FrameCount();
    static int TargetFrameRate();            // -1 = unlimited
    static void SetTargetFrameRate(int fps);

    // Frame loop internals.
    static void BeginFrame(float unscaledDelta);
    static void Reset();
};

}  // namespace engine
