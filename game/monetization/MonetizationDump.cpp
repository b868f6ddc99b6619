/*
 * Fills two sections of the driver's state dump, one for ads and one for the store, by reading the
 * current state of AdFactory, AdFlow and IAPManager at the moment the dump is taken. Registration
 * only hands over the writer functions, and the caller must hold what comes back. Both writers
 * cope with services that are not up yet, writing null, false or an empty list so that the keys
 * stay the same.
 */
#include "game/monetization/MonetizationDump.h"

#include "engine/driver/StateDump.h"
#include "engine/services/LocalStore.h"
#include "game/core/types/EnumNames.h"
#include "game/monetization/AdFactory.h"
#include "game/monetization/AdFlow.h"
#include "game/monetization/IAPManager.h"

namespace kuvo::MonetizationDump {

engine::DriverRegistration RegisterAds() { return engine::StateDump::AddSection("ads", WriteAds); }
engine::DriverRegistration RegisterStore() { return engine::StateDump::AddSection("store", WriteStore); }

// Members are built whole and then added: adding to an ordered object moves the members added before.
void WriteAds(nlohmann::ordered_json& out) {
    using Json = nlohmann::ordered_json;
    const AdService* service = AdFactory::GetAdService();
    out["initialized"] = AdFactory::IsInitialized();
    // A default-built Json is null, so a missing adapter shows as null and not as an empty name.
    out["adapter"] = service != nullptr ? Json(std::string(service->GetKindName())) : Json();
    out["adapterReady"] = AdFactory::IsAvailable();
    Json pacing;
    pacing["started"] = AdFlow::IsInitialized;
    pacing["secondsLeft"] = AdFlow::GetSecondsLeft();
    pacing["length"] = AdFlow::InterstialAdTimeSession;
    pacing["interstitialDue"] = AdFlow::CanShowInterstialAd;
    // Narrower than interstitialDue: with CanShowInterstialAd true but no active ad break,
    // interstitialDue is true and this is false.
    pacing["adBreakDue"] = AdFlow::IsActiveAdBreak() && AdFlow::IsInitialized && AdFlow::CanShowInterstialAd;
    out["pacing"] = std::move(pacing);
    out["bannerShowing"] = AdFactory::IsBannerShowing();
    // Each ad type gets its key even without a service, when all of them read false.
    Json loaded = Json::object();
    for (const auto& [type, name] : EnumTable<AdType>::Entries)
        loaded[std::string(name)] = service != nullptr && service->IsAdLoaded(type);
    out["loaded"] = std::move(loaded);
    // The kind of request is asked for only while a callback is pending; otherwise the member is
    // null.
    out["request"] = !AdFactory::HasPendingCallback() ? Json()
                     : AdFactory::IsAdForGift()       ? Json("gift")
                                                      : Json("interstitial");
    // Stays null when there is no service to describe it.
    Json screen;
    if (service != nullptr) service->DescribeScreen(screen);
    out["screen"] = std::move(screen);
}

void WriteStore(nlohmann::ordered_json& out) {
    using Json = nlohmann::ordered_json;
    out["initialized"] = IAPManager::initialized;
    out["ready"] = IAPManager::initializedSuccess;
    Json list = Json::array();
    for (const auto& [id, product] : IAPManager::products)
        list.push_back({{"ProductID", id},
                        {"kind", std::string(product->GetKindName())},
                        {"purchaseType", std::string(EnumName(product->purchaseType))},
                        {"price", IAPManager::GetPrice(*product)}});
    out["products"] = std::move(list);
    Json pending = Json::array();
    // Null unless a local store reports a product being bought.
    Json purchasing;
    bool confirming = false;
    const IAPManager* manager = IAPManager::Instance();
    // The manager may not exist, or may not have its store yet; then the three members below keep
    // their empty values.
    if (manager != nullptr && manager->Store != nullptr) {
        for (const engine::PendingPurchase& p : manager->Store->GetPendingPurchases())
            pending.push_back({{"TransactionId", p.TransactionId}, {"ProductId", p.ProductId}});
        // Only the local store can tell what is being bought and whether it is asking for
        // confirmation. With another store the pending list is still written.
        if (auto local = std::dynamic_pointer_cast<engine::LocalStore>(manager->Store)) {
            if (auto id = local->GetPurchasingProductId()) purchasing = *id;
            confirming = local->IsAskingConfirmation();
        }
    }
    out["pending"] = std::move(pending);
    out["purchasing"] = std::move(purchasing);
    out["confirming"] = confirming;
}

}  // namespace kuvo::MonetizationDump
