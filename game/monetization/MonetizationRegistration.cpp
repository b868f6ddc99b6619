/*
 * Carries completed purchases from IAPManager down to GameFeatureManager, turning each product
 * into a plain description on the way, so that the lower layer needs no product type.
 */
#include "game/monetization/MonetizationRegistration.h"

#include "game/monetization/IAPManager.h"

namespace kuvo {

PurchasedProduct DescribePurchase(const InAppPurchase::IProduct& product) {
    PurchasedProduct described;
    described.CurrencyType = product.GetCurrencyType();
    described.IsTimeLimit = product.packageEventType == InAppPurchase::PackageEventType::TimeLimit;
    described.TimeLimit = product.GetTimeLimit();
    described.IsPackage = product.packageType == InAppPurchase::PackageType::Package;
    // Amounts are kept line by line, not summed: a package with TimeEnergy lines of 900 and 1800
    // and a currency line of 50 gives {900, 1800}.
    if (described.IsPackage)
        for (const auto& line : product.GetPackageSettings())
            if (line != nullptr && line->featureType == InAppPurchase::FeatureType::TimeEnergy)
                described.TimeEnergyAmounts.push_back(line->amount);
    return described;
}

void RegisterMonetization() {
    GameFeatureManager::SetPurchaseEvents([](GameFeatureManager::PurchaseListener listener) {
        // The result of AddListener is passed back to GameFeatureManager, which thus holds the
        // listening itself.
        return IAPManager::OnPurchaseProductCompleted.AddListener(
            [listener = std::move(listener)](const InAppPurchase::IProduct& product) {
                listener(DescribePurchase(product));
            });
    });
}

}  // namespace kuvo
