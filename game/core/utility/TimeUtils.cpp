/*
 * Converts between tick counts and date-time text, measures whole-unit distances from the local
 * clock, and asks a web service for the time. Parsing is done by hand: small helpers read
 * fixed-width digits, check the calendar and read a zone, and the parsers combine them. The online
 * path runs from GetDateUTCNow through GetOnlineTime and ReadWorldTimeAnswer to
 * ParseGeneralDateTime, and a failure along it ends at the device's UTC clock.
 */
#include "game/core/utility/TimeUtils.h"

#include "game/core/content/AssetReader.h"

#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/net/HttpClient.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <fmt/format.h>
#include <limits>

namespace kuvo {

namespace {

// Saturates instead of wrapping: 4000 weeks are 2,419,200,000 seconds, which comes back as
// 2,147,483,647.
int ClampToInt(int64_t value) {
    return static_cast<int>(std::clamp<int64_t>(value, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

// Reads exactly `count` digits and leaves `out` untouched on failure. The bounds test comes first,
// so callers may pass a position near the end. Signs and spaces are refused.
bool ReadDigits(std::string_view text, size_t at, size_t count, int& out) {
    if (at + count > text.size()) return false;
    for (size_t i = at; i < at + count; ++i)
        if (!std::isdigit(static_cast<unsigned char>(text[i]))) return false;
    std::from_chars(text.data() + at, text.data() + at + count, out);
    return true;
}

bool IsLeap(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

// `m` must be 1 to 12, as it indexes the table; IsValidDate tests the month before calling this.
int DaysInMonth(int y, int m) {
    static constexpr int days[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return m == 2 && IsLeap(y) ? 29 : days[m - 1];
}

// The time fields need only upper bounds because ReadDigits can't yield a negative number. A leap
// second, written as 60, is refused.
bool IsValidDate(const engine::DateTime& dt) {
    return dt.Year >= 1 && dt.Year <= 9999 && dt.Month >= 1 && dt.Month <= 12 && dt.Day >= 1 &&
           dt.Day <= DaysInMonth(dt.Year, dt.Month) && dt.Hour <= 23 && dt.Minute <= 59 && dt.Second <= 59;
}

// "Z", "+HH:MM", "+HHMM" or "+HH" at `at` to the end; the offset east of UTC in ticks.
bool ReadZone(std::string_view text, size_t at, int64_t& outOffset) {
    outOffset = 0;
    // Text that ends here has no zone and counts as UTC; this test also guards the read of
    // text[at] below.
    if (at == text.size()) return true;
    if (text.substr(at) == "Z" || text.substr(at) == "z") return true;
    if (text[at] != '+' && text[at] != '-') return false;
    const int sign = text[at] == '-' ? -1 : 1;
    int hours = 0, minutes = 0;
    if (!ReadDigits(text, at + 1, 2, hours)) return false;
    size_t next = at + 3;
    if (next < text.size()) {
        if (text[next] == ':') ++next;
        // The minutes must end the text, so "+02:30x" fails, and so does "+02:" with nothing after
        // the colon.
        if (!ReadDigits(text, next, 2, minutes) || next + 2 != text.size()) return false;
    }
    if (hours > 14 || minutes > 59) return false;
    // "+02:30" gives 7200 + 1800 = 9000 seconds, or 90,000,000,000 ticks; "-02:30" gives the same
    // amount negated.
    outOffset = sign * (int64_t{hours} * 3600 + minutes * 60) * engine::Clock::TICKS_PER_SECOND;
    return true;
}

}  // namespace

// Writes the layout that ParseDateTime reads, month first; any fraction of a second is lost on the
// way.
std::string TimeUtils::GetDateTimeString(int64_t ticks) {
    const engine::DateTime dt = engine::Clock::ToDateTime(ticks);
    return fmt::format("{:02}/{:02}/{:04} {:02}:{:02}:{:02}", dt.Month, dt.Day, dt.Year, dt.Hour, dt.Minute, dt.Second);
}

bool TimeUtils::ParseDateTime(std::string_view text, int64_t& outTicks) {
    // The exact length of 19 makes the fixed indexes below valid.
    if (text.size() != desiredFormat.size()) return false;
    if (text[2] != '/' || text[5] != '/' || text[10] != ' ' || text[13] != ':' || text[16] != ':') return false;
    engine::DateTime dt;
    if (!ReadDigits(text, 0, 2, dt.Month) || !ReadDigits(text, 3, 2, dt.Day) || !ReadDigits(text, 6, 4, dt.Year) ||
        !ReadDigits(text, 11, 2, dt.Hour) || !ReadDigits(text, 14, 2, dt.Minute) || !ReadDigits(text, 17, 2, dt.Second))
        return false;
    if (!IsValidDate(dt)) return false;
    outTicks = engine::Clock::FromDateTime(dt);
    return true;
}

// Anything less than a full day away gives 0 on either side: 36 hours ahead is 1, 36 hours ago is
// -1, 20 hours is 0.
int TimeUtils::ToDaysFromNow(int64_t ticks) {
    return ClampToInt((ticks - engine::Clock::LocalNowTicks()) / engine::Clock::TICKS_PER_DAY);
}

int TimeUtils::ToSecondsFromNow(int64_t ticks) {
    return ClampToInt((ticks - engine::Clock::LocalNowTicks()) / engine::Clock::TICKS_PER_SECOND);
}

// The subtraction is reversed against ToSecondsFromNow, so past times are positive here.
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

// [SECTION] World clock

std::string TimeUtils::WorldClockUrl() {
    AssetReader reader{std::string(WORLD_CLOCK_SETTINGS_FILE)};
    std::string url;
    if (std::optional<Json> settings = reader.LoadFile(WORLD_CLOCK_SETTINGS_FILE)) {
        if (settings->is_object()) url = reader.ReadString(*settings, "Url");
        else reader.AddProblem("the settings are not an object");
    }
    // Runs on each path, so problems from loading and from reading the field are both reported.
    reader.LogProblems();
    return url;
}

std::optional<TimeUtils::WorldTimeApiResponse> TimeUtils::ReadWorldTimeAnswer(std::string_view body) {
    // With exceptions off, bad JSON comes back as a discarded value, which the next test catches.
    const nlohmann::json answer = nlohmann::json::parse(body, nullptr, /*allow_exceptions=*/false);
    if (answer.is_discarded()) {
        engine::Debug::LogError("Error: the world clock's answer is not JSON");
        return std::nullopt;
    }
    // A non-object is given end() too, so one test covers both a wrong shape and a missing key.
    const auto found = answer.is_object() ? answer.find("datetime") : answer.end();
    if (found == answer.end() || !found->is_string()) {
        engine::Debug::LogError("Error: the world clock's answer has no \"datetime\" text");
        return std::nullopt;
    }
    return WorldTimeApiResponse{found->get<std::string>()};
}

// `url` is taken by value so that it lives in the coroutine frame across the wait.
engine::Task<std::optional<std::string>> TimeUtils::GetOnlineTime(std::string url) {
    if (url.empty()) {
        engine::Debug::LogWarning("No world-clock address is set");
        co_return std::nullopt;
    }
    // Owned by this frame: stopping the routine releases the request too.
    std::unique_ptr<engine::HttpRequest> request = engine::HttpClient::Get(url);
    co_await engine::WaitUntil([r = request.get()] { return r->IsDone(); });
    std::optional<std::string> datetime;
    if (request->GetResult() == engine::HttpResult::Success) {
        if (std::optional<WorldTimeApiResponse> answer = ReadWorldTimeAnswer(request->GetText()))
            datetime = std::move(answer->datetime);
    }
    // Comes after the text has been read and its "datetime" copied out.
    request->Dispose();
    co_return datetime;
}

engine::Task<int64_t> TimeUtils::GetDateUTCNow(std::string url) {
    const std::optional<std::string> text = co_await GetOnlineTime(std::move(url));
    if (text.has_value()) {
        // Both a failed request and unreadable text fall through to the device clock below.
        if (std::optional<int64_t> ticks = ParseGeneralDateTime(*text)) co_return *ticks;
        engine::Debug::LogWarning("The world clock's time does not read as a date-time; using the device clock");
    }
    co_return engine::Clock::UtcNowTicks();
}

std::optional<int64_t> TimeUtils::ParseGeneralDateTime(std::string_view text) {
    int64_t fixed = 0;
    // An ISO text such as "2026-03-05T10:00:00" also has 19 characters, but it has no '/' at index
    // 2 and so goes on to the code below.
    if (ParseDateTime(text, fixed)) return fixed;

    engine::DateTime dt;
    // The length test must stay ahead of the indexing of text[4] and text[7].
    if (!ReadDigits(text, 0, 4, dt.Year) || text.size() < 10 || text[4] != '-' || text[7] != '-' ||
        !ReadDigits(text, 5, 2, dt.Month) || !ReadDigits(text, 8, 2, dt.Day))
        return std::nullopt;
    size_t at = 10;
    int64_t fraction = 0;   // ticks
    if (at < text.size() && (text[at] == 'T' || text[at] == 't' || text[at] == ' ')) {
        if (!ReadDigits(text, at + 1, 2, dt.Hour) || at + 3 >= text.size() || text[at + 3] != ':' ||
            !ReadDigits(text, at + 4, 2, dt.Minute))
            return std::nullopt;
        at += 6;
        // Seconds are optional, so "2026-03-05T10:00" is accepted.
        if (at < text.size() && text[at] == ':') {
            if (!ReadDigits(text, at + 1, 2, dt.Second)) return std::nullopt;
            at += 3;
            if (at < text.size() && (text[at] == '.' || text[at] == ',')) {
                ++at;
                // The first decimal is worth a tenth of a second: ".123" adds 1,000,000 + 200,000
                // + 30,000 = 1,230,000 ticks.
                int64_t scale = engine::Clock::TICKS_PER_SECOND / 10;
                const size_t start = at;
                for (; at < text.size() && std::isdigit(static_cast<unsigned char>(text[at])); ++at) {
                    fraction += (text[at] - '0') * scale;   // digits past 100 ns are dropped
                    scale /= 10;
                }
                if (at == start) return std::nullopt;
            }
        }
    }
    int64_t offset = 0;
    if (!IsValidDate(dt) || !ReadZone(text, at, offset)) return std::nullopt;
    // The offset is subtracted to reach UTC: 10:00 at +02:00 becomes 08:00.
    const int64_t ticks = engine::Clock::FromDateTime(dt) + fraction - offset;
    // A zone east of UTC can push the first hours of year 1 below tick zero.
    if (ticks < 0) return std::nullopt;
    return ticks;
}

}  // namespace kuvo
