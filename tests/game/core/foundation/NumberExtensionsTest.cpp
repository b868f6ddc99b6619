/*
 * Pins down the number helpers for rounding, float-to-int conversion, text parsing and comparison,
 * and the builders of rich-text tags. Ties round to the even neighbour, conversions clamp to the
 * int range, and refused input gives a fallback value plus a logged error. The tests share no
 * state; those that expect errors open an ErrorLog before the calls and count what it caught.
 */
#include "game/core/extensions/NumberExtensions.h"
#include "game/core/extensions/StringExtensions.h"
#include "LogCapture.h"

#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <limits>

namespace N = kuvo::NumberExtensions;

TEST(NumberExtensions, RoundToGoesHalfToEvenInSinglePrecision) {
    struct Case { float x; int tail; float expected; };
    // 0.125f * 100 is exactly 12.5, a tie that goes down to the even 12; 0.375f gives 37.5 and
    // goes up to the even 38.
    const Case cases[] = {
        {0.125f, 2, 0.12f},
        {0.375f, 2, 0.38f},
        {std::sqrt(2.0f), 2, 1.41f},
        {0.175f, 2, 0.18f},          // single precision: 0.175f * 100 is exactly 17.5
        {2.5f, 0, 2.0f},
        {3.5f, 0, 4.0f},
        {-2.5f, 0, -2.0f},
        {1.23456789f, 6, 1.234568f},
        {123456789.0f, 2, 123456789.0f},   // |x| >= 1e8 comes back as it is
        {-1e8f, 0, -1e8f},
    };
    for (const Case& c : cases) EXPECT_FLOAT_EQ(N::RoundTo(c.x, c.tail), c.expected) << c.x << " tail " << c.tail;
    // NaN is unequal even to itself, so it can't be a row of the table.
    EXPECT_TRUE(std::isnan(N::RoundTo(std::numeric_limits<float>::quiet_NaN(), 2)));
    EXPECT_TRUE(std::isinf(N::RoundTo(std::numeric_limits<float>::infinity(), 2)));
}

// A refused tail gives the input back unrounded and logs one error per call.
TEST(NumberExtensions, RoundToRefusesTailsOutsideZeroToSix) {
    kuvo::test::ErrorLog log;
    EXPECT_FLOAT_EQ(N::RoundTo(1.2345f, 7), 1.2345f);
    EXPECT_FLOAT_EQ(N::RoundTo(1.2345f, -1), 1.2345f);
    EXPECT_EQ(log.errors.size(), 2u);
}

TEST(NumberExtensions, IntRoundPercentAndMillisecondFollowTheRoundingRule) {
    struct Case { int actual; int expected; };
    // Round divides its two arguments first: 5 / 2 = 2.5 goes to 2, while 7 / 2 = 3.5 goes to 4.
    const Case cases[] = {
        {N::Int(2.5f), 2}, {N::Int(3.5f), 4}, {N::Int(-0.5f), 0}, {N::Int(2.51f), 3}, {N::Int(-2.5f), -2},
        {N::Round(5, 2), 2}, {N::Round(7, 2), 4}, {N::Round(-5, 2), -2}, {N::Round(1, 3), 0},
        {N::Percent(0.125f), 12}, {N::Percent(0.135f), 14},
        {N::Millisecond(0.0015f), 1}, {N::Millisecond(-0.0005f), -1}, {N::Millisecond(2.0f), 2000},
    };
    // The calls already ran while the table was built, so the index is what leads back to the
    // failing row.
    for (size_t i = 0; i < std::size(cases); ++i) EXPECT_EQ(cases[i].actual, cases[i].expected) << "case " << i;
}

// Casting a float outside the int range is undefined in C++, so the helpers must clamp before they
// cast.
TEST(NumberExtensions, FloatToIntConversionsClampInsteadOfOverflowing) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    EXPECT_EQ(N::Int(nan), 0);
    EXPECT_EQ(N::Int(inf), INT_MAX);
    EXPECT_EQ(N::Int(-inf), INT_MIN);
    EXPECT_EQ(N::Int(3e9f), INT_MAX);
    // 1 / 0 counts as infinity and clamps to INT_MAX; 0 / 0 counts as NaN and gives 0.
    EXPECT_EQ(N::Round(1, 0), INT_MAX);
    EXPECT_EQ(N::Round(0, 0), 0);
    EXPECT_EQ(N::Millisecond(inf), INT_MAX);
    EXPECT_EQ(N::Percent(-1e9f), INT_MIN);
}

TEST(NumberExtensions, IntOfLabelTextParsesDecimalsAndRejectsGarbage) {
    EXPECT_EQ(N::Int(std::string_view("12")), 12);
    EXPECT_EQ(N::Int(std::string_view(" 2.5 ")), 2);
    EXPECT_EQ(N::Int(std::string_view("-3.5")), -4);
    EXPECT_EQ(N::Int(std::string_view("+7")), 7);
    // Opened after the good texts, so the three errors belong to the three rejected ones.
    kuvo::test::ErrorLog log;
    EXPECT_EQ(N::Int(std::string_view("")), 0);
    EXPECT_EQ(N::Int(std::string_view("12abc")), 0);
    EXPECT_EQ(N::Int(std::string_view("x")), 0);
    EXPECT_EQ(log.errors.size(), 3u);
}

TEST(NumberExtensions, RangeAndToleranceTests) {
    EXPECT_TRUE(N::InRange(1, 1, 3));
    EXPECT_TRUE(N::InRange(3, 1, 3));
    EXPECT_FALSE(N::InRange(4, 1, 3));
    EXPECT_TRUE(N::InRange(0.5f, 0.5f, 0.5f));
    EXPECT_FALSE(N::InRange(0.49f, 0.5f, 1.0f));
    EXPECT_FALSE(N::Equal(1.0f, 1.1f, 0.1f));   // 1.1f - 1 is slightly above 0.1f
    // 0.25 is exact in binary, so the difference equals the tolerance, and that still counts as
    // equal.
    EXPECT_TRUE(N::Equal(1.0f, 1.25f, 0.25f));
}

TEST(StringExtensions, RichTextTags) {
    namespace S = kuvo::StringExtensions;
    EXPECT_EQ(S::Color("Win", "#FF0000"), "<color=#FF0000>Win</color>");
    EXPECT_EQ(S::Size("Big", 40), "<size=40>Big</size>");
    EXPECT_EQ(S::Bold("B"), "<b>B</b>");
    EXPECT_EQ(S::Italic("I"), "<i>I</i>");
    EXPECT_EQ(S::Bold(S::Color("x", "red")), "<b><color=red>x</color></b>");
}
