#pragma once
// Wall-clock time, injectable for tests. Ticks are 100 ns units since 0001-01-01 00:00 UTC,
// always carried as int64 and never through double.
#include <cstdint>
#include <functional>

namespace engine {

struct DateTime {
    int Year = 1, Month = 1, Day = 1, Hour = 0, Minute = 0, Second = 0;
    int Millisecond = 0;
    int DayOfWeek = 1;  // 0 = Sunday
};

class Clock {
public:
    static constexpr int64_t TICKS_PER_SECOND = 10'000'000;
    static constexpr int64_t TICKS_PER_DAY = TICKS_PER_SECOND * 86'400;
    static constexpr int64_t UNIX_EPOCH_TICKS = 621'355'968'000'000'000;  // 1970-01-01

    static int64_t UtcNowTicks();
    static int64_t LocalNowTicks();                 // UtcNowTicks shifted by the local UTC offset
    static int64_t LocalUtcOffsetTicks();

    // Tests replace the source of "now" (UTC ticks); pass nullptr to go back to the system clock.
    static void SetUtcNowSource(std::function<int64_t()> source);
    static void SetLocalOffsetOverride(const int64_t* offsetTicks);  // nullptr = system time zone

    static DateTime ToDateTime(int64_t ticks);       // calendar fields of a tick count (no zone applied)
    static int64_t FromDateTime(const DateTime& dt); // inverse of ToDateTime (DayOfWeek ignored)
    static int64_t DateOf(int64_t ticks);            // midnight of the same day
};

}  // namespace engine
