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

void WriteAds(nlohmann::ordered_json& out) {
    const AdService* service = AdFactory::GetAdService();
    out["initialized"] = AdFactory::IsInitialized();
    out["adapter"] =
        service != nullptr ? nlohmann::ordered_json(std::string(service->GetKindName())) : nlohmann::ordered_json();
    out["adapterReady"] = AdFactory::IsAvailable();
    auto& pacing = out["pacing"];
    pacing["started"] = AdFlow::IsInitialized;
    pacing["secondsLeft"] = AdFlow::GetSecondsLeft();
    pacing["length"] = AdFlow::InterstialAdTimeSession;
    pacing["interstitialDue"] = AdFlow::CanShowInterstialAd;
    pacing["adBreakDue"] = AdFlow::IsActiveAdBreak() && AdFlow::IsInitialized && AdFlow::CanShowInterstialAd;
    out["bannerShowing"] = AdFactory::IsBannerShowing();
    auto& loaded = out["loaded"];
    for (const auto& [type, name] : EnumTable<AdType>::Entries)
        loaded[std::string(name)] = service != nullptr && service->IsAdLoaded(type);
    out["request"] = !AdFactory::HasPendingCallback() ? nlohmann::ordered_json()
                     : AdFactory::IsAdForGift()       ? nlohmann::ordered_json("gift")
                                                      : nlohmann::ordered_json("interstitial");
    auto& screen = out["screen"];
    if (service != nullptr)
        service->DescribeScreen(screen);
    else
        screen = nullptr;
}

void WriteStore(nlohmann::ordered_json& out) {
    out["initialized"] = IAPManager::initialized;
    out["ready"] = IAPManager::initializedSuccess;
    auto& list = out["products"];
    list = nlohmann::ordered_json::array();
    for (const auto& [id, product] : IAPManager::products)
        list.push_back({{"ProductID", id},
                        {"kind", std::string(product->GetKindName())},
                        {"purchaseType", std::string(EnumName(product->purchaseType))},
                        {"price", IAPManager::GetPrice(*product)}});
    auto& pending = out["pending"];
    pending = nlohmann::ordered_json::array();
    out["purchasing"] = nullptr;
    out["confirming"] = false;
    const IAPManager* manager = IAPManager::Instance();
    if (manager == nullptr || manager->Store == nullptr) return;
    for (const engine::PendingPurchase& p : manager->Store->GetPendingPurchases())
        pending.push_back({{"TransactionId", p.TransactionId}, {"ProductId", p.ProductId}});
    if (auto local = std::dynamic_pointer_cast<engine::LocalStore>(manager->Store)) {
        if (auto id = local->GetPurchasingProductId()) out["purchasing"] = *id;
        out["confirming"] = local->IsAskingConfirmation();
    }
}

}  // namespace kuvo::MonetizationDump
