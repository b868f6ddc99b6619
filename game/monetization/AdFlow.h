#pragma once
// Ad pacing: the interstitial countdown and the ad break offered at the end of a level. Pacing
// starts once the highest level reached is at least the game record's LevelShowAd; the
// countdown (InterstialAdTime seconds of scaled game time: it stands still while the game is
// paused) then runs, and once it has run out an interstitial is due. Every interstitial shown
// starts it again.
//
// The state is static; the component (on the facade's persistent object) ticks the countdown
// every frame, so pacing advances only while it exists.
#include "engine/core/SingletonBehaviour.h"
#include "engine/core/Timers.h"

#include <functional>
#include <memory>
#include <string_view>

namespace kuvo {

class AdFlow : public engine::PersistentSingleton<AdFlow> {
public:
    static inline float InterstialAdTime = 120.0f;       // countdown length before the game record is read
    static inline float InterstialAdTimeSession = 0.0f;  // length of the current countdown, seconds
    static inline std::unique_ptr<engine::CountdownTimer> InterstialCountTimer;
    static inline bool CanShowInterstialAd = false;  // the countdown has run out: an interstitial is due
    static inline bool IsInitialized = false;        // pacing has been started at least once
    static inline float MorePlayTimeFromAd = 0.0f;   // nothing reads it

    static void Initialized();
    // (Re)starts pacing from the game record, once the level reached allows ads.
    static void OnLoadAdSetting();
    // Runs `callback` at once, or, when an ad break is due and an interstitial may be shown,
    // opens the ad-break popup with `callback` as its close callback. A break that can't be
    // shown runs `callback` at once. `callback` runs once whichever way.
    static void CheckAdBreak(std::function<void()> callback);
    static bool CanShowBannerAd();
    static bool IsActiveAdBreak();
    // Remotely supplied ad settings: each text that is not empty replaces its record of the game
    // record (members named as the fields), then pacing restarts.
    static void OnLoadAdEventConfig(std::string_view adBreakSettingConfig, std::string_view rewardAdTimeConfig,
                                    std::string_view adSessionConfig);
    // The countdown ran out.
    static void ResetInterstialTimer();

    // Opens the ad break with `onClosed` as its close action; false when it can't be shown now
    // (no top layer, or no ad-break popup on it). The top popup layer unless replaced (tests).
    using AdBreakOpener = std::function<bool(std::function<void()> onClosed)>;
    static void SetAdBreakOpener(AdBreakOpener opener);

    // Seconds left on the countdown (0 when none runs).
    static float GetSecondsLeft();
    // Forgets the pacing (a fresh run: tests).
    static void ResetState();

    void Update() override;
    void OnDisable() override;
};

}  // namespace kuvo
