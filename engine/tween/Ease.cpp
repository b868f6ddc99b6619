/*
 * Maps normalised time to eased progress through one switch over closed formulas. Short curves are
 * computed in the switch itself; the power, elastic and bounce families go through file-local
 * helpers, and several curves are built by mirroring or halving another. Nothing is stored between
 * calls. Time isn't clamped on entry, so keeping t in [0, 1] is up to the caller.
 */
#include "engine/tween/Ease.h"

#include <cmath>
#include <numbers>

namespace engine {

namespace {

constexpr float PI = std::numbers::pi_v<float>;
// At this value InBack dips to about -0.1 near t = 0.42, a tenth of the range.
constexpr float BACK_OVERSHOOT = 1.70158f;
// InOutBack halves the height of each half, so the factor is enlarged to keep the dip near a
// tenth: -0.2 halved is -0.1.
constexpr float BACK_OVERSHOOT_IN_OUT = BACK_OVERSHOOT * 1.525f;
constexpr float ELASTIC_PERIOD = 0.3f;
constexpr float ELASTIC_PERIOD_IN_OUT = 0.45f;

// Four parabolas of equal curvature, each shifted so it meets its neighbour at 1. Since n is d
// squared, the first reaches n / (d * d) = 1 at t = 1 / d, and the second starts there at 0.25 +
// 0.75 = 1. Changing one constant alone makes the curve jump.
float OutBounce(float t) {
    constexpr float n = 7.5625f;
    constexpr float d = 2.75f;
    if (t < 1.0f / d) return n * t * t;
    if (t < 2.0f / d) { t -= 1.5f / d; return n * t * t + 0.75f; }
    if (t < 2.5f / d) { t -= 2.25f / d; return n * t * t + 0.9375f; }
    t -= 2.625f / d;
    return n * t * t + 0.984375f;
}

float InElastic(float t) {
    // The start is pinned because the formula misses 0: at t = 0 it would give about -0.0005.
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    const float s = ELASTIC_PERIOD / 4.0f;
    t -= 1.0f;
    return -(std::pow(2.0f, 10.0f * t) * std::sin((t - s) * (2.0f * PI) / ELASTIC_PERIOD));
}

float OutElastic(float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    // A quarter-period shift puts the sine at -1 when t = 0, so the curve starts at -1 + 1 = 0.
    const float s = ELASTIC_PERIOD / 4.0f;
    return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * (2.0f * PI) / ELASTIC_PERIOD) + 1.0f;
}

float InOutElastic(float t) {
    if (t <= 0.0f) return 0.0f;
    if (t >= 1.0f) return 1.0f;
    const float s = ELASTIC_PERIOD_IN_OUT / 4.0f;
    // Time becomes -1..1, with the swing growing before 0 and decaying after; both branches give
    // 0.5 where they meet.
    t = t * 2.0f - 1.0f;
    if (t < 0.0f)
        return -0.5f * std::pow(2.0f, 10.0f * t) * std::sin((t - s) * (2.0f * PI) / ELASTIC_PERIOD_IN_OUT);
    return std::pow(2.0f, -10.0f * t) * std::sin((t - s) * (2.0f * PI) / ELASTIC_PERIOD_IN_OUT) * 0.5f + 1.0f;
}

// In/Out/InOut of a power curve (small whole powers: plain products are much cheaper than pow).
float IntPow(float x, int power) {
    float result = x;
    for (int i = 1; i < power; ++i) result *= x;
    return result;
}
float InPow(float t, int power) { return IntPow(t, power); }
float OutPow(float t, int power) { return 1.0f - IntPow(1.0f - t, power); }
float InOutPow(float t, int power) {
    if (t < 0.5f) return 0.5f * IntPow(2.0f * t, power);
    return 1.0f - 0.5f * IntPow(2.0f * (1.0f - t), power);
}

}  // namespace

float EvaluateEase(Ease ease, float t) {
    switch (ease) {
    case Ease::Linear: return t;
    case Ease::InSine: return 1.0f - std::cos(t * PI / 2.0f);
    case Ease::OutSine: return std::sin(t * PI / 2.0f);
    case Ease::InOutSine: return -0.5f * (std::cos(PI * t) - 1.0f);
    case Ease::InQuad: return InPow(t, 2);
    case Ease::OutQuad: return OutPow(t, 2);
    case Ease::InOutQuad: return InOutPow(t, 2);
    case Ease::InCubic: return InPow(t, 3);
    case Ease::OutCubic: return OutPow(t, 3);
    case Ease::InOutCubic: return InOutPow(t, 3);
    case Ease::InQuart: return InPow(t, 4);
    case Ease::OutQuart: return OutPow(t, 4);
    case Ease::InOutQuart: return InOutPow(t, 4);
    case Ease::InQuint: return InPow(t, 5);
    case Ease::OutQuint: return OutPow(t, 5);
    case Ease::InOutQuint: return InOutPow(t, 5);
    // 2^-10 is about 0.001, not 0, hence the explicit start value.
    case Ease::InExpo: return t <= 0.0f ? 0.0f : std::pow(2.0f, 10.0f * (t - 1.0f));
    case Ease::OutExpo: return t >= 1.0f ? 1.0f : 1.0f - std::pow(2.0f, -10.0f * t);
    case Ease::InOutExpo:
        if (t <= 0.0f) return 0.0f;
        if (t >= 1.0f) return 1.0f;
        if (t < 0.5f) return 0.5f * std::pow(2.0f, 20.0f * t - 10.0f);
        return 1.0f - 0.5f * std::pow(2.0f, -20.0f * t + 10.0f);
    // fmax stops a t rounded just past 1 from giving sqrt a negative number and so NaN.
    case Ease::InCirc: return 1.0f - std::sqrt(std::fmax(0.0f, 1.0f - t * t));
    case Ease::OutCirc: return std::sqrt(std::fmax(0.0f, 1.0f - (t - 1.0f) * (t - 1.0f)));
    case Ease::InOutCirc:
        if (t < 0.5f) return 0.5f * (1.0f - std::sqrt(std::fmax(0.0f, 1.0f - 4.0f * t * t)));
        return 0.5f * (std::sqrt(std::fmax(0.0f, 1.0f - (2.0f * t - 2.0f) * (2.0f * t - 2.0f))) + 1.0f);
    case Ease::InElastic: return InElastic(t);
    case Ease::OutElastic: return OutElastic(t);
    case Ease::InOutElastic: return InOutElastic(t);
    case Ease::InBack: return t * t * ((BACK_OVERSHOOT + 1.0f) * t - BACK_OVERSHOOT);
    case Ease::OutBack: {
        const float u = t - 1.0f;
        return u * u * ((BACK_OVERSHOOT + 1.0f) * u + BACK_OVERSHOOT) + 1.0f;
    }
    case Ease::InOutBack: {
        const float k = BACK_OVERSHOOT_IN_OUT;
        float u = t * 2.0f;
        if (u < 1.0f) return 0.5f * (u * u * ((k + 1.0f) * u - k));
        u -= 2.0f;
        return 0.5f * (u * u * ((k + 1.0f) * u + k) + 2.0f);
    }
    case Ease::InBounce: return 1.0f - OutBounce(1.0f - t);
    case Ease::OutBounce: return OutBounce(t);
    case Ease::InOutBounce:
        if (t < 0.5f) return 0.5f * (1.0f - OutBounce(1.0f - 2.0f * t));
        return 0.5f * OutBounce(2.0f * t - 1.0f) + 0.5f;
    }
    return t;
}

}  // namespace engine
