#pragma once
// What ads and purchases plug into the layers below them, once at boot: the unlimited-energy
// feature hears every completed store purchase, told what the product says about unlimited
// energy (its currency, its time limit, a package's time lines).
#include "game/economy/currency/GameFeatureManager.h"
#include "game/monetization/IProduct.h"

namespace kuvo {

void RegisterMonetization();

// What a purchased product says about unlimited energy. A package's lines are read only from a
// product granted as a package.
PurchasedProduct DescribePurchase(const InAppPurchase::IProduct& product);

}  // namespace kuvo
