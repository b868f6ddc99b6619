/*
 * Checks TimeUtils on date texts, on distances from now and on unit conversions. Points in time
 * are 64-bit tick counts. The distances are measured from the local time, which is UTC plus an
 * offset, so FixedClock pins both for the length of a test and the expected times are built from
 * its LocalNow.
 */
#include "game/core/utility/TimeUtils.h"

#include "engine/core/Clock.h"

#include <gtest/gtest.h>

namespace kuvo {
namespace {

// Fixes "now" at 2026-03-05 10:00:00 UTC with a local offset of +2 h.
class FixedClock {
public:
    FixedClock() {
        utcNow = engine::Clock::FromDateTime({2026, 3, 5, 10, 0, 0});
        engine::Clock::SetUtcNowSource([this] { return utcNow; });
        // The engine gets a pointer to this member, so the object must stay in place until its
        // destructor runs.
        engine::Clock::SetLocalOffsetOverride(&offset);
    }
    ~FixedClock() {
        // The source captures this object, so it has to be taken out before the object is gone.
        engine::Clock::SetUtcNowSource(nullptr);
        engine::Clock::SetLocalOffsetOverride(nullptr);
    }
    int64_t LocalNow() const { return utcNow + offset; }

private:
    int64_t utcNow = 0;
    int64_t offset = 2 * 3600 * engine::Clock::TICKS_PER_SECOND;
};

TEST(TimeUtils, DateTimeTextRoundTrips) {
    const int64_t t = engine::Clock::FromDateTime({2026, 12, 31, 23, 59, 7});
    EXPECT_EQ(TimeUtils::GetDateTimeString(t), "12/31/2026 23:59:07");
    int64_t back = 0;
    ASSERT_TRUE(TimeUtils::ParseDateTime("12/31/2026 23:59:07", back));
    EXPECT_EQ(back, t);
}

TEST(TimeUtils, ParseDateTimeRefusesOtherForms) {
    for (const char* text : {"", "31/12/2026 23:59:07", "2026-12-31T23:59:07", "12/31/2026 24:00:00", "02/29/2026 10:00:00",
                             "12/31/2026 23:59:07 ", "1a/31/2026 23:59:07"}) {
        // The 42 is a marker: a refused text must leave the output untouched.
        int64_t out = 42;
        EXPECT_FALSE(TimeUtils::ParseDateTime(text, out)) << text;
        EXPECT_EQ(out, 42);
    }
    int64_t leap = 0;
    // 2028 is a leap year, so the same day that was refused for 2026 is valid.
    EXPECT_TRUE(TimeUtils::ParseDateTime("02/29/2028 10:00:00", leap));
}

TEST(TimeUtils, DifferencesFromTheLocalNowTruncateTowardZero) {
    FixedClock clock;
    const int64_t s = engine::Clock::TICKS_PER_SECOND;
    // This is 90.7 s, multiplied before dividing to stay in whole ticks. Rounding down would turn
    // the past one into -91 instead of -90.
    const int64_t ahead = clock.LocalNow() + 907 * s / 10;
    const int64_t past = clock.LocalNow() - 907 * s / 10;
    EXPECT_EQ(TimeUtils::ToSecondsFromNow(ahead), 90);
    EXPECT_EQ(TimeUtils::ToSecondsFromNow(past), -90);
    EXPECT_EQ(TimeUtils::ToSecondsFromDate(past), 90);
    // 36 h are 1.5 days and give 1; the FromDate form has the opposite sign.
    EXPECT_EQ(TimeUtils::ToDaysFromNow(clock.LocalNow() + 36 * 3600 * s), 1);
    EXPECT_EQ(TimeUtils::ToDaysFromDate(clock.LocalNow() + 36 * 3600 * s), -1);
    EXPECT_EQ(TimeUtils::ToDaysFromNow(clock.LocalNow() - 12 * 3600 * s), 0);
}

TEST(TimeUtils, UnitConversions) {
    EXPECT_EQ(TimeUtils::MinutesToSeconds(3), 180);
    EXPECT_EQ(TimeUtils::HoursToSeconds(2), 7200);
    EXPECT_EQ(TimeUtils::DaysToSeconds(1), 86400);
    EXPECT_EQ(TimeUtils::WeeksToSeconds(2), 1209600);
    // 5000 weeks are 3,024,000,000 s, more than a 32-bit int can hold.
    EXPECT_EQ(TimeUtils::WeeksToSeconds(5000), std::numeric_limits<int>::max());   // clamped, never wrapped
}

}  // namespace
}  // namespace kuvo
