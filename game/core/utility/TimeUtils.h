#pragma once
// Date-time text in one fixed form, whole-unit differences from the device clock, and the
// optional world-clock web service (no game rule trusts it).
// Date-times are tick counts (100 ns since 0001-01-01), as engine::Clock gives them; the
// differences subtract stored values as they are, so a local-time value compares with the
// local now.
#include "engine/core/Routine.h"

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

    // ---- world clock ----------------------------------------------------------------------
    // The answer of a world-clock service: a JSON object with the current time in "datetime".
    struct WorldTimeApiResponse {
        std::string datetime;
    };
    // Where the service's address is authored (content folder): {"Url": "https://..."}.
    static constexpr std::string_view WORLD_CLOCK_SETTINGS_FILE = "world_clock.json";

    // The authored world-clock address; empty, with the problem logged, when the file is missing
    // or broken.
    static std::string WorldClockUrl();
    // Sends a GET to `url` and waits (polled each frame) for the answer's "datetime" text.
    // Nothing when the request fails or the answer is not such an object (logged, without the
    // answer itself). Await it from a routine or run it with engine::StartTask.
    static engine::Task<std::optional<std::string>> GetOnlineTime(std::string url);
    // The service's time as UTC ticks; the device's UTC now when the request fails or its text
    // does not read as a date-time.
    static engine::Task<int64_t> GetDateUTCNow(std::string url);

    // Reads a service answer; nothing (logged) for anything but an object with a "datetime" text.
    static std::optional<WorldTimeApiResponse> ReadWorldTimeAnswer(std::string_view body);
    // Reads ISO 8601 date-times ("2026-03-05T10:00:00.123+02:00", "2026-03-05 10:00:00Z",
    // "2026-03-05") and the fixed "MM/dd/yyyy HH:mm:ss" form, as UTC ticks: a zone offset is
    // taken off; text without one is taken as UTC. Nothing for other text or impossible dates.
    static std::optional<int64_t> ParseGeneralDateTime(std::string_view text);
};

}  // namespace kuvo
