#include "game/monetization/AdFactory.h"

namespace kuvo {

void AdFactory::Initialize() {}
bool AdFactory::CanShowBannerAd() { return false; }
bool AdFactory::CanShowInterstialAd() { return false; }
void AdFactory::ShowBanner() {}
void AdFactory::HideBanner() {}
void AdFactory::ShowInterstitialAd(std::function<void()> cb) {
    if (cb) cb();
}
void AdFactory::ShowAdForGift(std::function<void()>, std::function<void()> failCB) {
    if (failCB) failCB();
}

}  // namespace kuvo
