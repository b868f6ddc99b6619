#pragma once
// Date-time text in one fixed form and whole-unit differences from the device clock.
// Date-times are tick counts (100 ns since 0001-01-01), as engine::Clock gives them; the
// differences subtract stored values as they are, so a local-time value compares with the
// local now.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kuvo {

class TimeUtils {
public:
    static constexpr std::string_view desiredFormat = "MM/dd/yyyy HH:mm:ss";

    // The date-time as "MM/dd/yyyy HH:mm:ss", 24-hour clock.
    static std::string GetDateTimeString(int64_t ticks);
    // Reads exactly "MM/dd/yyyy HH:mm:ss"; false for any other text or an impossible date.
    static bool ParseDateTime(std::string_view text, int64_t& outTicks);

    // Whole units from the local now to `ticks` (negative when past), truncated toward zero.
    static int ToDaysFromNow(int64_t ticks);
    static int ToSecondsFromNow(int64_t ticks);
    // Whole units from `ticks` to the local now, truncated toward zero.
    static int ToSecondsFromDate(int64_t ticks);
    static int ToDaysFromDate(int64_t ticks);

    // Unit conversions; results beyond the int range are clamped.
    static int MinutesToSeconds(int minutes);
    static int HoursToSeconds(int hours);
    static int DaysToSeconds(int days);
    static int WeeksToSeconds(int weeks);
};

}  // namespace kuvo
