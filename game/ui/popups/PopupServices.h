#pragma once
// What the popups of this folder ask of the rest of the game, in one place: currencies, ads and
// the shop page. Each member starts as the game's own call; tests put small fakes in to drive a
// popup's rules, and Reset puts the game's calls back.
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

    static PopupServices& Get();
    static void Reset();
};

}  // namespace kuvo
