#include "game/core/utility/TimeUtils.h"

#include "engine/core/Clock.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fmt/format.h>
#include <limits>

namespace kuvo {

namespace {

int ClampToInt(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

bool ReadDigits(std::string_view text, size_t at, size_t count, int& out) {
    if (at + count > text.size()) return false;
    for (size_t i = at; i < at + count; ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    std::from_chars(text.data() + at, text.data() + at + count, out);
    return true;
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int y, int m) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

}  // namespace

std::string TimeUtils::GetDateTimeString(int64_t ticks) {
    const engine::DateTime dt = engine::Clock::ToDateTime(ticks);
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", dt.Month, dt.Day, dt.Year, dt.Hour, dt.Minute, dt.Second);
}

bool TimeUtils::ParseDateTime(std::string_view text, int64_t& outTicks) {
    if (text.size() != desiredFormat.size()) return false;
    if (text[2] != '/' || text[5] != '/' || text[10] != ' ' || text[13] != ':' || text[16] != ':') return false;
    engine::DateTime dt;
    if (!ReadDigits(text, 0, 2, dt.Month) || !ReadDigits(text, 3, 2, dt.Day) || !ReadDigits(text, 6, 4, dt.Year) ||
        !ReadDigits(text, 11, 2, dt.Hour) || !ReadDigits(text, 14, 2, dt.Minute) || !ReadDigits(text, 17, 2, dt.Second))
        return false;
    if (dt.Year < 1 || dt.Month < 1 || dt.Month > 12 || dt.Day < 1 || dt.Day > DaysInMonth(dt.Year, dt.Month) ||
        dt.Hour > 23 || dt.Minute > 59 || dt.Second > 59)
        return false;
    outTicks = engine::Clock::FromDateTime(dt);
    return true;
}

int TimeUtils::ToDaysFromNow(int64_t ticks) {
    return ClampToInt((ticks - engine::Clock::LocalNowTicks()) / engine::Clock::TICKS_PER_DAY);
}

int TimeUtils::ToSecondsFromNow(int64_t ticks) {
    return ClampToInt((ticks - engine::Clock::LocalNowTicks()) / engine::Clock::TICKS_PER_SECOND);
}

int TimeUtils::ToSecondsFromDate(int64_t ticks) {
    return ClampToInt((engine::Clock::LocalNowTicks() - ticks) / engine::Clock::TICKS_PER_SECOND);
}

int TimeUtils::ToDaysFromDate(int64_t ticks) {
    return ClampToInt((engine::Clock::LocalNowTicks() - ticks) / engine::Clock::TICKS_PER_DAY);
}

int TimeUtils::MinutesToSeconds(int minutes) { return ClampToInt(int64_t{minutes} * 60); }
int TimeUtils::HoursToSeconds(int hours) { return ClampToInt(int64_t{hours} * 3600); }
int TimeUtils::DaysToSeconds(int days) { return ClampToInt(int64_t{days} * 86400); }
int TimeUtils::WeeksToSeconds(int weeks) { return ClampToInt(int64_t{weeks} * 604800); }

}  // namespace kuvo
