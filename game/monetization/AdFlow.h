#pragma once
// Ad pacing: the interstitial countdown and the ad break offered at the end of a level.
#include <functional>

namespace kuvo {

class AdFlow {
public:
    static void Initialized();
    // Runs `callback` at once, or, when an ad break is due and an interstitial may be shown,
    // opens the ad-break popup with `callback` as its close callback.
    static void CheckAdBreak(std::function<void()> callback);
    static bool CanShowBannerAd();
    static bool IsActiveAdBreak();
};

}  // namespace kuvo
