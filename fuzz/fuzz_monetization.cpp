// The readers of ads and purchases: the first byte picks one, the rest is its text. 'p' the
// product catalogue, 'a' the ad adapter list, 'n' the local ad network's settings, 's' the local
// store's settings, 'l' the local store's stored purchases (a save another run left). None may
// throw or crash; settings keep every value in its range; the catalogue's kinds answer the
// shop's questions (by package type, as it asks them) without trouble; stored purchases read
// as a list of whole entries.
#include "engine/core/Debug.h"
#include "engine/services/LocalStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/monetization/MonetizationContent.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

using namespace kuvo;

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}
void RequireIn(float value, float low, float high) { Require(std::isfinite(value) && value >= low && value <= high); }

void AskLikeTheShop(const InAppPurchase::IProduct& p) {
    (void)p.sku();
    (void)p.GetCurrencyType();
    (void)p.GetTimeLimit();
    (void)p.GetPackageItemType();
    if (p.packageType == InAppPurchase::PackageType::Package) {
        for (const auto& line : p.GetPackageSettings()) {
            Require(line != nullptr);
            (void)line->GetRewardType();
            (void)line->GetCurrencyType();
        }
    } else {
        (void)p.GetRewardType();
    }
}

void Products(std::string_view text) {
    AssetReader reader("products.json");
    auto document = reader.ParseObjectText(text);
    if (!document) return;
    const InAppPurchase::InAppPurchaseSetting catalogue = InAppPurchase::InAppPurchaseSetting::Read(*document, reader);
    for (const InAppPurchase::IProduct* p : catalogue.GetProducts()) {
        Require(p != nullptr);
        AskLikeTheShop(*p);
    }
    (void)CheckProductCatalogue(catalogue);
    (void)LocalStoreCatalogue(catalogue);
}

void Ads(std::string_view text) {
    AssetReader reader("ads.json");
    if (auto document = reader.ParseObjectText(text))
        for (const auto& service : AdSettings::Read(*document, reader).ListAdService) Require(service != nullptr);
}

void Network(std::string_view text) {
    AssetReader reader("local_ad_network.json");
    auto document = reader.ParseText(text);
    if (!document) return;
    const engine::LocalAdNetworkSettings s = engine::LocalAdNetworkSettings::Read(*document, reader);
    RequireIn(s.InitializeDelay, 0.0f, 86400.0f);
    for (engine::AdFormat f : {engine::AdFormat::Banner, engine::AdFormat::Interstitial, engine::AdFormat::Rewarded,
                               engine::AdFormat::RewardedInterstitial}) {
        RequireIn(s.For(f).FillRate, 0.0f, 1.0f);
        RequireIn(s.For(f).LoadDelay, 0.0f, 86400.0f);
    }
    RequireIn(s.ShowFailureRate, 0.0f, 1.0f);
    Require(s.InterstitialLength > 0.0f && s.RewardedLength > 0.0f);
    RequireIn(s.BannerRefreshInterval, 0.0f, 86400.0f);
}

void Store(std::string_view text) {
    AssetReader reader("local_store.json");
    auto document = reader.ParseText(text);
    if (!document) return;
    const engine::LocalStoreSettings s = engine::LocalStoreSettings::Read(*document, reader);
    RequireIn(s.InitializeDelay, 0.0f, 86400.0f);
    RequireIn(s.PurchaseDelay, 0.0f, 86400.0f);
    RequireIn(s.FailureRate, 0.0f, 1.0f);
    RequireIn(s.CancelRate, 0.0f, 1.0f);
}

void StoredPurchases(std::string_view text) {
    engine::PlayerPrefs::DeleteAll();
    engine::PlayerPrefs::SetString(engine::LocalStore::PREFS_KEY, text);
    auto store = engine::LocalStore::Create({}, {});
    for (const engine::PendingPurchase& p : store->GetPendingPurchases()) (void)p.ProductId.size();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Debug::SetStderrLevel(engine::LogLevel::Error);
        return true;
    }();
    (void)quiet;
    if (size == 0) return 0;
    const std::string_view text(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0]) {
        case 'p': Products(text); break;
        case 'a': Ads(text); break;
        case 'n': Network(text); break;
        case 's': Store(text); break;
        case 'l': StoredPurchases(text); break;
        default: break;
    }
    return 0;
}
