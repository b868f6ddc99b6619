/*
 * Holds one shared set of service functions that starts with, and can return to, working defaults,
 * so callers can invoke a member before anything has filled it.
 */
#include "game/ui/popups/PopupServices.h"

namespace kuvo {
namespace {

PopupServices NothingThere() {
    PopupServices services;
    services.SpendCurrency = [](CurrencyItemType, int) { return false; };
    services.AddCurrency = [](CurrencyItemType, int) {};
    // The callbacks may be empty, and calling an empty std::function throws, hence the check
    // before each call.
    services.ShowInterstitialAd = [](PopupServices::Action done) {
        if (done) done();
    };
    services.ShowAdForGift = [](PopupServices::Action, PopupServices::Action fail) {
        if (fail) fail();
    };
    services.ShowShop = [](ShopType, std::function<void(bool)> opened) {
        if (opened) opened(false);
    };
    services.IsTutorial = [] { return false; };
    return services;
}

}  // namespace

PopupServices& PopupServices::Get() {
    static PopupServices services = NothingThere();
    return services;
}

// Assigns into the existing object, so references obtained from Get stay valid and see the
// defaults.
void PopupServices::Reset() { Get() = NothingThere(); }

}  // namespace kuvo
