#pragma once
// The game's one door to ads: banner, interstitial and rewarded ads, each behind its gate (the
// level reached, the pacing countdown, no tutorial step running). Every callback runs once,
// whether the ad was shown, failed or was not due.
#include <functional>

namespace kuvo {

class AdFactory {
public:
    static void Initialize();

    static bool CanShowBannerAd();
    static bool CanShowInterstialAd();
    static void ShowBanner();
    static void HideBanner();

    // `cb` runs once the ad has been shown, failed, or was not due.
    static void ShowInterstitialAd(std::function<void()> cb);
    // A rewarded ad: `completeCB` when it was watched to the end, `failCB` (may be empty) when it
    // could not be shown or was closed early.
    static void ShowAdForGift(std::function<void()> completeCB, std::function<void()> failCB);
};

}  // namespace kuvo
