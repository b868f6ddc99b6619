/*
 * Update adds up game time until a check is due, then Adjust turns that single frame's duration
 * into a rate and compares it with the base.
 */
#include "game/core/behaviours/TargetFrameRateLimiter.h"

#include "engine/core/Time.h"
#include "game/core/extensions/NumberExtensions.h"

#include <algorithm>
#include <cmath>

namespace kuvo {

void TargetFrameRateLimiter::Start() { engine::Time::SetTargetFrameRate(targetFrameRate); }

void TargetFrameRateLimiter::Update() {
    if (!check) return;
    timeSinceLastCheck += engine::Time::DeltaTime();
    if (timeSinceLastCheck < checkInterval) return;
    Adjust();
    timeSinceLastCheck = 0.0f;
}

void TargetFrameRateLimiter::Adjust() {
    const float delta = engine::Time::DeltaTime();
    // This also keeps the division below from dividing by zero.
    if (!(delta > 0.0f)) return;   // a paused frame measures nothing
    const float rate = 1.0f / delta;   // single precision: a 25 ms frame measures 40, not 39
    currentFrameRate = NumberExtensions::ClampToInt(std::trunc(static_cast<double>(rate)));
    // With a base of 60, a measured 53 requests 50 and 67 requests 70; from 54 to 66 the target
    // last set stays.
    if (static_cast<float>(targetFrameRate) * 0.9f > static_cast<float>(currentFrameRate))
        engine::Time::SetTargetFrameRate(std::max(targetFrameRate - 10, 30));
    else if (static_cast<float>(currentFrameRate) > static_cast<float>(targetFrameRate) * 1.1f)
        engine::Time::SetTargetFrameRate(std::min(targetFrameRate + 10, 120));
}

}  // namespace kuvo
