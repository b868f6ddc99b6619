/*
 * Pins down the tick calendar, the replaceable clock, the ends of random ranges and the time step
 * seen inside fixed steps. Ticks count from the first day of year 1, ten million to the second,
 * and conversions must agree in both directions. The clock's source and offset are static, so the
 * test that replaces them also puts the defaults back.
 */
#include "engine/core/Clock.h"
#include "engine/core/Random.h"

#include <gtest/gtest.h>

using engine::Clock;
using engine::DateTime;

TEST(Clock, TicksOfKnownDatesMatchTheCalendar) {
    struct Case { DateTime date; int64_t ticks; };
    // A millisecond is 10'000 ticks, which is why the case with 999 ms ends in 9'990'000.
    const Case cases[] = {
        {{1, 1, 1, 0, 0, 0, 0}, 0},
        {{1970, 1, 1, 0, 0, 0, 0}, Clock::UNIX_EPOCH_TICKS},
        {{2000, 3, 1, 12, 30, 15, 250}, 630'875'106'152'500'000},
        {{2026, 12, 26, 23, 59, 59, 999}, 639'339'263'999'990'000},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Clock::FromDateTime(c.date), c.ticks) << c.date.Year;
        const DateTime back = Clock::ToDateTime(c.ticks);
        EXPECT_EQ(back.Year, c.date.Year);
        EXPECT_EQ(back.Month, c.date.Month);
        EXPECT_EQ(back.Day, c.date.Day);
        EXPECT_EQ(back.Hour, c.date.Hour);
        EXPECT_EQ(back.Minute, c.date.Minute);
        EXPECT_EQ(back.Second, c.date.Second);
        EXPECT_EQ(back.Millisecond, c.date.Millisecond);
    }
    // Days of the week count from Sunday as 0.
    EXPECT_EQ(Clock::ToDateTime(Clock::UNIX_EPOCH_TICKS).DayOfWeek, 4);  // a Thursday
}

TEST(Clock, InjectedSourceReplacesTheSystemClock) {
    Clock::SetUtcNowSource([] { return int64_t{42}; });
    EXPECT_EQ(Clock::UtcNowTicks(), 42);
    const int64_t offset = 3600 * Clock::TICKS_PER_SECOND;
    // Passed by pointer so that null can mean no override.
    Clock::SetLocalOffsetOverride(&offset);
    EXPECT_EQ(Clock::LocalNowTicks(), 42 + offset);
    Clock::SetLocalOffsetOverride(nullptr);
    Clock::SetUtcNowSource(nullptr);
    EXPECT_GT(Clock::UtcNowTicks(), Clock::FromDateTime({2020, 1, 1}));
}

TEST(Clock, DateOfDropsTheTimeOfDay) {
    // The last second of a leap day: rounding instead of cutting would give 1 March.
    const int64_t t = Clock::FromDateTime({2024, 2, 29, 23, 59, 59, 0});
    EXPECT_EQ(Clock::DateOf(t), Clock::FromDateTime({2024, 2, 29}));
}

TEST(Random, RangesHonourTheirEnds) {
    engine::Random::InitState(7);
    bool sawMin = false;
    for (int i = 0; i < 2000; ++i) {
        const int v = engine::Random::Range(0, 3);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 3);
        // With 2000 draws from three values, never meeting the lowest one is practically
        // impossible unless the range leaves it out.
        sawMin |= v == 0;
        const float f = engine::Random::Range(1.0f, 2.0f);
        ASSERT_GE(f, 1.0f);
        ASSERT_LE(f, 2.0f);
    }
    EXPECT_TRUE(sawMin);
    // An empty range returns its start.
    EXPECT_EQ(engine::Random::Range(5, 5), 5);
    engine::Random::InitState(99);
    const int a = engine::Random::Range(0, 1'000'000);
    engine::Random::InitState(99);
    EXPECT_EQ(engine::Random::Range(0, 1'000'000), a);
}

#include "engine/core/Application.h"
#include "engine/core/Time.h"

TEST(Time, DeltaInsideFixedStepsIsTheFixedDelta) {
    // No real step is negative, so -1 would show that the hook never ran. A frame of 0.05 has room
    // for two steps of 0.02.
    float seen = -1.0f;
    const int hook = engine::Application::AddHook(engine::FrameStage::FixedStep, 0, [&] { seen = engine::Time::DeltaTime(); });
    engine::Time::SetFixedDeltaTime(0.02f);
    engine::Application::Step(0.05f);
    engine::Application::RemoveHook(hook);
    EXPECT_FLOAT_EQ(seen, 0.02f);
    // Once the step is over, the delta is the scaled frame time again.
    EXPECT_FLOAT_EQ(engine::Time::DeltaTime(), 0.05f * engine::Time::TimeScale());
}
