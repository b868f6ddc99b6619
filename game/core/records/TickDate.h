#pragma once
#include "engine/core/Clock.h"

#include <cstdint>

namespace kuvo {

// The UTC calendar day of a tick count: whole days since 0001-01-01, rounded down, no time zone.
constexpr int64_t CalendarDayOfTicks(int64_t ticks) {
    const int64_t day = ticks / engine::Clock::TICKS_PER_DAY;
    return (ticks % engine::Clock::TICKS_PER_DAY < 0) ? day - 1 : day;
}

// True when `now` falls on a later UTC date than `last`.
constexpr bool IsLaterUtcDate(int64_t now, int64_t last) { return CalendarDayOfTicks(now) > CalendarDayOfTicks(last); }

}  // namespace kuvo
