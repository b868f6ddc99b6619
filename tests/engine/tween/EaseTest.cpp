/*
 * Checks the easing function at both ends of its curves, then at points whose results can be
 * worked out by hand. A failure prints the curve's number.
 */
#include "engine/tween/Ease.h"

#include <gtest/gtest.h>

#include <cmath>

using engine::Ease;
using engine::EvaluateEase;

TEST(Ease, EveryCurveStartsAtZeroAndEndsAtOne) {
    // Walking by number needs the enumerators to be contiguous; a curve added after InOutBounce
    // would not be covered.
    for (int i = static_cast<int>(Ease::Linear); i <= static_cast<int>(Ease::InOutBounce); ++i) {
        const Ease ease = static_cast<Ease>(i);
        EXPECT_NEAR(EvaluateEase(ease, 0.0f), 0.0f, 1e-3f) << i;
        EXPECT_NEAR(EvaluateEase(ease, 1.0f), 1.0f, 1e-3f) << i;
    }
}

TEST(Ease, KnownMidpointsAndShapes) {
    struct Case { Ease ease; float t; float expected; };
    // For example, OutQuad at 0.5 is 1 - 0.5 * 0.5 = 0.75, and InOutQuad at 0.25 is 2 * 0.25 *
    // 0.25 = 0.125. OutBounce first touches 1 at 1 / 2.75.
    const Case cases[] = {
        {Ease::Linear, 0.25f, 0.25f},
        {Ease::InQuad, 0.5f, 0.25f},
        {Ease::OutQuad, 0.5f, 0.75f},
        {Ease::InOutQuad, 0.25f, 0.125f},
        {Ease::InCubic, 0.5f, 0.125f},
        {Ease::OutCubic, 0.5f, 0.875f},
        {Ease::InQuart, 0.5f, 0.0625f},
        {Ease::InQuint, 0.5f, 0.03125f},
        {Ease::InOutSine, 0.5f, 0.5f},
        {Ease::InOutExpo, 0.5f, 0.5f},
        {Ease::InOutCirc, 0.5f, 0.5f},
        {Ease::OutBounce, 1.0f / 2.75f, 1.0f},
        {Ease::InExpo, 0.5f, std::pow(2.0f, -5.0f)},
    };
    for (const Case& c : cases) EXPECT_NEAR(EvaluateEase(c.ease, c.t), c.expected, 1e-4f) << static_cast<int>(c.ease);
    // Back overshoots below 0 going in and above 1 coming out; Elastic rings past 1.
    EXPECT_LT(EvaluateEase(Ease::InBack, 0.2f), 0.0f);
    EXPECT_GT(EvaluateEase(Ease::OutBack, 0.8f), 1.0f);
    EXPECT_GT(EvaluateEase(Ease::OutElastic, 0.1f), 1.0f);
    // Tweens that set no ease depend on this value.
    EXPECT_EQ(engine::DEFAULT_EASE, Ease::OutQuad);
}
