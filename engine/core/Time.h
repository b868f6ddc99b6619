#pragma once
// Frame timing. Scaled values follow timeScale; unscaled ones do not.
#include <cstdint>

namespace engine {

class Time {
public:
    // Scaled frame delta, seconds; inside the fixed steps (FixedUpdate, physics) it is the fixed delta.
    static float DeltaTime();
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
    static void SetInFixedStep(bool inFixedStep);
    static bool InFixedStep();
    static void Reset();
};

}  // namespace engine
