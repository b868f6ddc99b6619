#include "game/monetization/AdFlow.h"

namespace kuvo {

void AdFlow::Initialized() {}
void AdFlow::CheckAdBreak(std::function<void()> callback) {
    if (callback) callback();
}
bool AdFlow::CanShowBannerAd() { return false; }
bool AdFlow::IsActiveAdBreak() { return false; }

}  // namespace kuvo
