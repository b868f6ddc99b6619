#pragma once
// What the popups of this folder ask of the rest of the game, in one place: currencies, ads, the
// shop page and the tutorial's state. The boot fills each member with the game's own call
// (GameBoot: the currency handler, the ad facade, the tutorial manager), so the screens' folder
// reaches those subsystems through one door; tests put small fakes in to drive a popup's rules.
// Until filled (and after Reset) each answers as if nothing were there: spending fails, an
// interstitial reports back at once, a rewarded ad fails, no tutorial step runs.
//
// ShowShop opens the shop page at a section; its callback gets whether the page opened (false
// while the shop is locked). The home screen's navigation bar fills it; until then the shop
// reads as locked.
#include "game/core/types/CurrencyItemType.h"
#include "game/core/types/ShopType.h"

#include <functional>

namespace kuvo {

struct PopupServices {
    using Action = std::function<void()>;

    std::function<bool(CurrencyItemType, int)> SpendCurrency;
    std::function<void(CurrencyItemType, int)> AddCurrency;
    std::function<void(Action)> ShowInterstitialAd;
    std::function<void(Action completeCB, Action failCB)> ShowAdForGift;
    std::function<void(ShopType, std::function<void(bool)>)> ShowShop;
    std::function<bool()> IsTutorial;  // a tutorial step runs

    static PopupServices& Get();
    // Back to the answers of nothing being there.
    static void Reset();
};

}  // namespace kuvo
