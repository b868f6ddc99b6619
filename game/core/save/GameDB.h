#pragma once
// The game record ("GAME_DB"): the ad pacing configuration with its defaults, the ad countdown
// left from the previous run, and the end of a running unlimited-energy period.
#include "game/core/serialization/Dictionary.h"
#include "game/core/save/ISaveable.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace kuvo::SaveLoadSystem {

struct AdSessionConfig {
    int LevelShowAd = 2;             // highest level reached from which banners and interstitials show
    float BannerAdTime = 0.0f;       // seconds
    float InterstialAdTime = 60.0f;  // seconds between interstitials

    template <class Self, class V> static void Describe(Self& self, V& v) {
        v("LevelShowAd", self.LevelShowAd);
        v("BannerAdTime", self.BannerAdTime);
        v("InterstialAdTime", self.InterstialAdTime);
    }
};

struct AdSessionTimeStore {
    float BannerAdSessionTime = 0.0f;
    float InterstialAdSessionTime = 0.0f;   // interstitial countdown left over, seconds

    template <class Self, class V> static void Describe(Self& self, V& v) {
        v("BannerAdSessionTime", self.BannerAdSessionTime);
        v("InterstialAdSessionTime", self.InterstialAdSessionTime);
    }
};

struct RewardAdTimeConfig {
    bool IsActive = true;
    float Time = 30.0f;   // extra seconds granted

    template <class Self, class V> static void Describe(Self& self, V& v) {
        v("IsActive", self.IsActive);
        v("Time", self.Time);
    }
};

struct AdBreakSettingConfig {
    bool IsActiveAdBreak = true;
    int AmountGemSkipAd = 60;
    float CountDownTime = 10.0f;   // seconds

    template <class Self, class V> static void Describe(Self& self, V& v) {
        v("IsActiveAdBreak", self.IsActiveAdBreak);
        v("AmountGemSkipAd", self.AmountGemSkipAd);
        v("CountDownTime", self.CountDownTime);
    }
};

struct GameDB : ISaveable {
    Dictionary<std::string, std::optional<std::string>> DictData;
    AdSessionConfig adSessionConfig;
    AdSessionTimeStore adSessionTimeStore;
    RewardAdTimeConfig rewardAdTimeConfig;
    AdBreakSettingConfig adBreakSettingConfig;
    // End of the running unlimited-energy period, local date and time as text; unset or empty
    // when none runs. Written as "yyyy-MM-dd HH:mm:ss".
    std::optional<std::string> InfiniteTimerDate;

    // Each reads `json` as one object of the nested record's members (absent members keep
    // their defaults) and replaces the record; saves. False (logged), and nothing changes, when
    // the text is not such an object.
    bool SaveAdBreakSettingConfig(std::string_view json);
    bool SaveRewardAdTimeConfig(std::string_view json);
    bool SaveAdSessionTimeConfig(std::string_view json);   // replaces adSessionConfig

    void SaveAdTimeSessionStore(float interstitialTime);
    void SaveInterstialAdSessionTime(float interstitialTime);
    void SaveBannerAdTimeSessionStore(float bannerTime);

    // Extends the running period by `seconds`, or starts one from now; saves.
    void SaveInfiniteEnergyTimer(float seconds);
    bool HasInfiniteEnergyTimer() const;
    // The end of the period in local ticks; the local now when none is stored or it doesn't read.
    int64_t GetInfiniteEnergyTimer() const;
    void RemoveInfiniteEnergyTimer();   // not saved
    bool Save() const;

    template <class Self, class V> static void Describe(Self& self, V& v) {
        v("Id", self.Id);
        v("DictData", self.DictData);
        v("adSessionConfig", self.adSessionConfig);
        v("adSessionTimeStore", self.adSessionTimeStore);
        v("rewardAdTimeConfig", self.rewardAdTimeConfig);
        v("adBreakSettingConfig", self.adBreakSettingConfig);
        v("InfiniteTimerDate", self.InfiniteTimerDate);
    }
};

// Local date-time text of the unlimited-energy end: written "yyyy-MM-dd HH:mm:ss"; read also
// with a 'T' between date and time, and in the "M/d/yyyy h:mm:ss AM" form of older saves.
std::string FormatLocalDateTime(int64_t localTicks);
std::optional<int64_t> ParseLocalDateTime(std::string_view text);

}  // namespace kuvo::SaveLoadSystem
