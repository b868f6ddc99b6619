/*
 * Reads the wall clock and converts between tick counts and calendar fields. Both "now" and the
 * local offset come from function-local statics that hold an optional replacement, checked on each
 * call before the system is asked. Conversion splits ticks into a whole day number and a remainder
 * within the day, then maps the day number to or from a date with integer arithmetic alone. The
 * statics have no lock.
 */
#include "engine/core/Clock.h"

#include <chrono>
#include <ctime>
#include <optional>
#include <utility>

namespace engine {
namespace {

std::function<int64_t()>& NowSource() {
    static std::function<int64_t()> source;
    return source;
}

std::optional<int64_t>& OffsetOverride() {
    static std::optional<int64_t> offset;
    return offset;
}

// Days since 0001-01-01 of a proleptic Gregorian date (Howard Hinnant's days_from_civil, shifted).
int64_t DaysFromCivil(int64_t y, unsigned m, unsigned d) {
    // January and February count as the end of the previous year, so a leap day falls last and
    // month lengths follow one formula. 1970-01-01 becomes year 1969, era 4, day 306 of its year,
    // and comes out as 719162.
    y -= m <= 2;
    const int64_t era = (y >= 0 ? y : y - 399) / 400;
    const unsigned yoe = static_cast<unsigned>(y - era * 400);
    const unsigned doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const unsigned doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    const int64_t daysSince1970 = era * 146097 + static_cast<int64_t>(doe) - 719468;
    return daysSince1970 + 719162;  // 0001-01-01 is 719162 days before 1970-01-01
}

void CivilFromDays(int64_t daysSince0001, int64_t& y, unsigned& m, unsigned& d) {
    // The net shift of 306 days makes z count from 0000-03-01. Day 0 gives z = 306, month index
    // 10, and so January 1 of year 1.
    const int64_t z = daysSince0001 - 719162 + 719468;
    const int64_t era = (z >= 0 ? z : z - 146096) / 146097;
    const unsigned doe = static_cast<unsigned>(z - era * 146097);
    const unsigned yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
    y = static_cast<int64_t>(yoe) + era * 400;
    const unsigned doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
    const unsigned mp = (5 * doy + 2) / 153;
    d = doy - (153 * mp + 2) / 5 + 1;
    m = mp < 10 ? mp + 3 : mp - 9;
    y += m <= 2;
}

// Rounds toward negative infinity, where plain division rounds toward zero. One tick before
// 0001-01-01 is thus day -1, and the remainder within the day is never negative.
int64_t FloorDiv(int64_t a, int64_t b) {
    int64_t q = a / b;
    if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
    return q;
}

}  // namespace

int64_t Clock::UtcNowTicks() {
    if (NowSource()) return NowSource()();
    using namespace std::chrono;
    const auto sinceEpoch = duration_cast<nanoseconds>(system_clock::now().time_since_epoch()).count();
    return UNIX_EPOCH_TICKS + sinceEpoch / 100;
}

int64_t Clock::LocalUtcOffsetTicks() {
    if (OffsetOverride()) return *OffsetOverride();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_gmtoff is in seconds east of UTC and includes daylight saving time in force now.
    return static_cast<int64_t>(local.tm_gmtoff) * TICKS_PER_SECOND;
}

int64_t Clock::LocalNowTicks() { return UtcNowTicks() + LocalUtcOffsetTicks(); }

void Clock::SetUtcNowSource(std::function<int64_t()> source) { NowSource() = std::move(source); }

void Clock::SetLocalOffsetOverride(const int64_t* offsetTicks) {
    // The value is copied, so the pointer needn't outlive the call.
    if (offsetTicks == nullptr) OffsetOverride().reset();
    else OffsetOverride() = *offsetTicks;
}

DateTime Clock::ToDateTime(int64_t ticks) {
    const int64_t days = FloorDiv(ticks, TICKS_PER_DAY);
    int64_t rest = ticks - days * TICKS_PER_DAY;
    DateTime dt;
    int64_t y = 1;
    unsigned m = 1, d = 1;
    CivilFromDays(days, y, m, d);
    dt.Year = static_cast<int>(y);
    dt.Month = static_cast<int>(m);
    dt.Day = static_cast<int>(d);
    dt.Hour = static_cast<int>(rest / (TICKS_PER_SECOND * 3600));
    rest %= TICKS_PER_SECOND * 3600;
    dt.Minute = static_cast<int>(rest / (TICKS_PER_SECOND * 60));
    rest %= TICKS_PER_SECOND * 60;
    dt.Second = static_cast<int>(rest / TICKS_PER_SECOND);
    rest %= TICKS_PER_SECOND;
    dt.Millisecond = static_cast<int>(rest / 10'000);
    // Adding 7 keeps the remainder of a negative day number from going below zero. Day 719162
    // leaves 3, giving 4, a Thursday.
    dt.DayOfWeek = static_cast<int>(((days % 7) + 7 + 1) % 7);  // 0001-01-01 was a Monday
    return dt;
}

// Fields aren't range-checked: a day past the month's end runs on into the next month, which
// CommandLine::ParseUtcTime relies on. Ticks finer than a millisecond don't survive a round trip.
int64_t Clock::FromDateTime(const DateTime& dt) {
    const int64_t days = DaysFromCivil(dt.Year, static_cast<unsigned>(dt.Month), static_cast<unsigned>(dt.Day));
    return days * TICKS_PER_DAY
         + (static_cast<int64_t>(dt.Hour) * 3600 + dt.Minute * 60 + dt.Second) * TICKS_PER_SECOND
         + static_cast<int64_t>(dt.Millisecond) * 10'000;
}

int64_t Clock::DateOf(int64_t ticks) { return FloorDiv(ticks, TICKS_PER_DAY) * TICKS_PER_DAY; }

}  // namespace engine
