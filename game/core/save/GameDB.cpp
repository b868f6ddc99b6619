/*
 * Keeps the ad configuration, ad countdowns and unlimited-energy end of the game record, and
 * writes the whole record through SaveLoadManager after a change. Configuration texts are decoded
 * into a temporary before they replace a stored configuration. The energy end goes from ticks to
 * text through FormatLocalDateTime and back through ParseLocalDateTime, whose fields TicksOf
 * checks. Ends are in local time, so they are compared with LocalNowTicks.
 * RemoveInfiniteEnergyTimer changes only memory and leaves saving to the caller.
 */
#include "game/core/save/GameDB.h"

#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "game/core/save/DataName.h"
#include "game/core/serialization/RecordJson.h"
#include "game/core/save/SaveLoadManager.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fmt/format.h>

namespace kuvo::SaveLoadSystem {

namespace {

using engine::Clock;

// About a century: the longest period a purchase can add; keeps tick sums far from overflow.
constexpr double MAX_PERIOD_SECONDS = 100.0 * 365.25 * 86'400.0;

// Decodes into a default-built temporary, so a text refused halfway leaves `target` whole, and a
// member absent from the text gets its default rather than the value stored before.
template <class T> bool ReplaceFromConfigText(std::string_view json, T& target, std::string_view what) {
    std::string problem;
    T parsed{};
    if (!DecodeRecord(json, parsed, problem)) {
        engine::Debug::LogErrorFormat("Error: the {} text can't be read ({}); the stored configuration is kept", what,
                                      problem);
        return false;
    }
    target = parsed;
    return true;
}

// Century years count only when divisible by 400: 2000 is a leap year, 1900 is not.
bool IsLeapYear(int y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int DaysInMonth(int year, int month) {
    // `month` must be 1 to 12 because it indexes this table; TicksOf tests the month before it
    // calls here.
    static constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && IsLeapYear(year) ? 29 : DAYS[month - 1];
}

// Refuses dates that don't exist before they reach the clock: 2023-02-29 gives no value,
// 2024-02-29 does.
std::optional<int64_t> TicksOf(int year, int month, int day, int hour, int minute, int second) {
    if (year < 1 || year > 9999 || month < 1 || month > 12 || day < 1 || day > DaysInMonth(year, month)
        || hour < 0 || hour > 23 || minute < 0 || minute > 59 || second < 0 || second > 59)
        return std::nullopt;
    engine::DateTime dt;
    dt.Year = year;
    dt.Month = month;
    dt.Day = day;
    dt.Hour = hour;
    dt.Minute = minute;
    dt.Second = second;
    return Clock::FromDateTime(dt);
}

}  // namespace

// The text carries whole seconds, so a fraction of a second in `localTicks` is not kept.
std::string FormatLocalDateTime(int64_t localTicks) {
    const engine::DateTime dt = Clock::ToDateTime(localTicks);
    return fmt::format("{:04}-{:02}-{:02} {:02}:{:02}:{:02}", dt.Year, dt.Month, dt.Day, dt.Hour, dt.Minute, dt.Second);
}

std::optional<int64_t> ParseLocalDateTime(std::string_view text) {
    const std::string s(text);
    int y = 0, mo = 0, d = 0, h = 0, mi = 0, sec = 0, used = 0;
    char sep = 0;
    // %n stores the number of characters read but is not counted in the result, so 7 means the
    // seven fields; comparing `used` with the size refuses trailing text.
    if (std::sscanf(s.c_str(), "%4d-%2d-%2d%c%2d:%2d:%2d%n", &y, &mo, &d, &sep, &h, &mi, &sec, &used) == 7
        && static_cast<size_t>(used) == s.size() && (sep == ' ' || sep == 'T'))
        return TicksOf(y, mo, d, h, mi, sec);
    char meridiem[3] = {};
    used = 0;
    // The month comes first here. %2[AMP] takes at most two letters, which with the terminator
    // fill `meridiem`; pairs such as "MA" are refused below.
    if (std::sscanf(s.c_str(), "%2d/%2d/%4d %2d:%2d:%2d %2[AMP]%n", &mo, &d, &y, &h, &mi, &sec, meridiem, &used) == 7
        && static_cast<size_t>(used) == s.size()) {
        const std::string m(meridiem);
        if (h < 1 || h > 12 || (m != "AM" && m != "PM")) return std::nullopt;
        // 12 AM becomes 0, 12 PM stays 12 and 3 PM becomes 15.
        h = (h % 12) + (m == "PM" ? 12 : 0);
        return TicksOf(y, mo, d, h, mi, sec);
    }
    used = 0;
    if (std::sscanf(s.c_str(), "%2d/%2d/%4d %2d:%2d:%2d%n", &mo, &d, &y, &h, &mi, &sec, &used) == 6
        && static_cast<size_t>(used) == s.size())
        return TicksOf(y, mo, d, h, mi, sec);
    return std::nullopt;
}

bool GameDB::SaveAdBreakSettingConfig(std::string_view json) {
    if (!ReplaceFromConfigText(json, adBreakSettingConfig, "ad-break setting")) return false;
    Save();
    return true;
}

bool GameDB::SaveRewardAdTimeConfig(std::string_view json) {
    if (!ReplaceFromConfigText(json, rewardAdTimeConfig, "reward-ad time")) return false;
    Save();
    return true;
}

bool GameDB::SaveAdSessionTimeConfig(std::string_view json) {
    if (!ReplaceFromConfigText(json, adSessionConfig, "ad session")) return false;
    Save();
    return true;
}

void GameDB::SaveAdTimeSessionStore(float interstitialTime) {
    // NaN and infinity have no JSON form, so they are stored as 0.
    adSessionTimeStore.InterstialAdSessionTime = std::isfinite(interstitialTime) ? interstitialTime : 0.0f;
    Save();
}

void GameDB::SaveInterstialAdSessionTime(float interstitialTime) { SaveAdTimeSessionStore(interstitialTime); }

void GameDB::SaveBannerAdTimeSessionStore(float bannerTime) {
    adSessionTimeStore.BannerAdSessionTime = std::isfinite(bannerTime) ? bannerTime : 0.0f;
    Save();
}

void GameDB::SaveInfiniteEnergyTimer(float seconds) {
    // NaN would pass through the clamp and has no defined rounding; an infinite value is held at
    // the limit instead.
    if (std::isnan(seconds)) {
        engine::Debug::LogError("Error: an unlimited-energy period that is not a number is refused");
        return;
    }
    const double clamped = std::clamp(static_cast<double>(seconds), -MAX_PERIOD_SECONDS, MAX_PERIOD_SECONDS);
    const int64_t now = Clock::LocalNowTicks();
    int64_t end = now;
    // A period still running is extended from its end, an expired or unreadable one restarts from
    // now: with 10 minutes left, 300 seconds more gives 15 minutes. Negative seconds shorten it.
    if (InfiniteTimerDate && !InfiniteTimerDate->empty()) {
        const auto running = ParseLocalDateTime(*InfiniteTimerDate);
        if (running && *running > now) end = *running;
    }
    end += static_cast<int64_t>(std::llround(clamped * static_cast<double>(Clock::TICKS_PER_SECOND)));
    // The stored text only reads years 1 to 9999: an end beyond them would read back as no
    // period at all, so it is held at the nearest second the text can carry.
    end = std::clamp(end, *TicksOf(1, 1, 1, 0, 0, 0), *TicksOf(9999, 12, 31, 23, 59, 59));
    InfiniteTimerDate = FormatLocalDateTime(end);
    Save();
}

bool GameDB::HasInfiniteEnergyTimer() const {
    if (!InfiniteTimerDate || InfiniteTimerDate->empty()) return false;
    const auto end = ParseLocalDateTime(*InfiniteTimerDate);
    return end && *end - Clock::LocalNowTicks() > 0;   // any time left counts, half a second included
}

// An end already past is returned as it is; HasInfiniteEnergyTimer is the one that compares it
// with now.
int64_t GameDB::GetInfiniteEnergyTimer() const {
    if (InfiniteTimerDate && !InfiniteTimerDate->empty()) {
        if (const auto end = ParseLocalDateTime(*InfiniteTimerDate)) return *end;
    }
    return Clock::LocalNowTicks();
}

// The earlier end stays in the stored text until this record is next saved.
void GameDB::RemoveInfiniteEnergyTimer() { InfiniteTimerDate = std::string(); }

bool GameDB::Save() const { return SaveLoadManager::SaveData(DataName::GAME_DB, *this); }

}  // namespace kuvo::SaveLoadSystem
