#include "game/ui/popups/PopupServices.h"

#include "game/economy/currency/CurrencyHandler.h"
#include "game/monetization/AdFactory.h"

namespace kuvo {
namespace {

PopupServices GameServices() {
    PopupServices services;
    services.SpendCurrency = [](CurrencyItemType type, int amount) {
        return CurrencyHandler::SpendCurrency(type, amount);
    };
    services.AddCurrency = [](CurrencyItemType type, int amount) { CurrencyHandler::AddCurrency(type, amount); };
    services.ShowInterstitialAd = [](PopupServices::Action cb) { AdFactory::ShowInterstitialAd(std::move(cb)); };
    services.ShowAdForGift = [](PopupServices::Action complete, PopupServices::Action fail) {
        AdFactory::ShowAdForGift(std::move(complete), std::move(fail));
    };
    services.ShowShop = [](ShopType, std::function<void(bool)> callback) {
        if (callback) callback(false);
    };
    return services;
}

}  // namespace

PopupServices& PopupServices::Get() {
    static PopupServices services = GameServices();
    return services;
}

void PopupServices::Reset() { Get() = GameServices(); }

}  // namespace kuvo
