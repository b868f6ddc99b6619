#pragma once
// Sets the engine's target frame rate when it starts and, with `check` on, nudges it once per
// `checkInterval` seconds of game time from a one-frame measurement: below 90 % of the base it
// becomes max(base - 10, 30), above 110 % min(base + 10, 120). The base itself never changes.
#include "engine/core/Component.h"

namespace kuvo {

class TargetFrameRateLimiter final : public engine::Component {
public:
    void Start() override;
    void Update() override;

    int targetFrameRate = 60;     // frames per second
    int currentFrameRate = 0;     // the last measured rate
    float checkInterval = 1.0f;   // seconds of game time between checks
    float timeSinceLastCheck = 0.0f;
    bool check = false;

private:
    void Adjust();
};

}  // namespace kuvo
