/*
 * Loads the ad and purchase content, checks it, and builds the scene objects that use it. The
 * loaders turn content files into settings and record trouble on an AssetReader.
 * AddMonetizationChecks runs those same loaders for the validator and adds the catalogue's own
 * rules, while the two CreateIn builders run them for the game and hand the results to the new
 * components. A file that can't be loaded does not stop a builder: it goes on with default or
 * empty settings.
 */
#include "game/monetization/MonetizationContent.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/monetization/AdFactory.h"
#include "game/monetization/AdFlow.h"
#include "game/monetization/AdmobService.h"
#include "game/monetization/IAPManager.h"

#include <fmt/format.h>

#include <cmath>
#include <set>

namespace kuvo {

using InAppPurchase::FeatureType;
using InAppPurchase::IProduct;
using InAppPurchase::ItemPurchaseType;
using InAppPurchase::PackageEventType;
using InAppPurchase::PackageType;
using InAppPurchase::PurchaseType;

// ---- ads ---------------------------------------------------------------------------------

namespace {

// Makes the adapter the entry's tag names, from a registry built on the first call. The caller
// must be ready for null.
std::shared_ptr<AdService> ReadAdService(const Json& entry, AssetReader& reader) {
    static const engine::KindRegistry<AdService, AssetReader> kinds = [] {
        engine::KindRegistry<AdService, AssetReader> r;
        r.Register("AdmobService", [](const Json& e, AssetReader& rd) -> std::unique_ptr<AdService> {
            auto a = std::make_unique<AdmobService>();
            // Pairs each authored name with a pointer to the member it fills, so one loop reads
            // and checks the ids alike. A new id needs a row here besides its member.
            const std::pair<const char*, std::string AdmobService::*> ids[] = {
                {"AndroidInterstitialAdUnitID", &AdmobService::AndroidInterstitialAdUnitID},
                {"AndroidInterstitialRewardAdUnitID", &AdmobService::AndroidInterstitialRewardAdUnitID},
                {"AndroidRewardAdUnitID", &AdmobService::AndroidRewardAdUnitID},
                {"AndroidBannerAdUnitID", &AdmobService::AndroidBannerAdUnitID},
                {"iOSInterstitialAdUnitID", &AdmobService::iOSInterstitialAdUnitID},
                {"iOSInterstitialRewardAdUnitID", &AdmobService::iOSInterstitialRewardAdUnitID},
                {"iOSRewardAdUnitID", &AdmobService::iOSRewardAdUnitID},
                {"iOSBannerAdUnitID", &AdmobService::iOSBannerAdUnitID},
                {"testInterstitialAdUnitID", &AdmobService::testInterstitialAdUnitID},
                {"testInterstitialRewardAdUnitID", &AdmobService::testInterstitialRewardAdUnitID},
                {"testRewardAdUnitID", &AdmobService::testRewardAdUnitID},
                {"testBannerAdUnitID", &AdmobService::testBannerAdUnitID},
            };
            for (const auto& [field, member] : ids) {
                (*a).*member = rd.ReadString(e, field);
                // An empty id is only reported; the adapter is still made and keeps its other ids.
                if (((*a).*member).empty()) rd.AddProblemAt(field, "is missing or empty");
            }
            a->UseRewardAd = rd.ReadBool(e, "UseRewardAd", a->UseRewardAd);
            return a;
        });
        return r;
    }();
    // A null unique_ptr converts to an empty shared_ptr, which is what the caller's test relies
    // on.
    return std::shared_ptr<AdService>(kinds.Create(entry, reader));
}

}  // namespace

AdSettings AdSettings::Read(const Json& document, AssetReader& reader) {
    AdSettings s;
    s.UseTestAd = reader.ReadBool(document, "UseTestAd", s.UseTestAd);
    s.UseInterstialRewardAd = reader.ReadBool(document, "UseInterstialRewardAd", s.UseInterstialRewardAd);
    reader.ForEach(document, "ListAdService", [&](const Json& entry) {
        if (auto service = ReadAdService(entry, reader)) s.ListAdService.push_back(std::move(service));
    });
    // Tested after the loop, so it covers a list with no entries as well as one whose entries all
    // failed to give an adapter.
    if (s.ListAdService.empty()) reader.AddProblem("ListAdService names no adapter: no ads will show");
    return s;
}

// Returns nothing when the file can't be loaded, which lets AdFactory::CreateIn keep the factory's
// own values instead of overwriting them.
std::optional<AdSettings> LoadAdSettings(const std::filesystem::path& contentDir, AssetReader& reader) {
    std::optional<Json> document = reader.LoadObjectFile(contentDir / AdFactory::FILE_NAME);
    if (!document) return std::nullopt;
    return AdSettings::Read(*document, reader);
}

engine::LocalAdNetworkSettings LoadLocalAdNetworkSettings(const std::filesystem::path& contentDir,
                                                          AssetReader& reader) {
    std::optional<Json> document = reader.LoadObjectFile(contentDir / AdFactory::NETWORK_FILE_NAME);
    // Unlike LoadAdSettings this falls back to default settings, so a network can be created even
    // without the file.
    if (!document) return {};
    return engine::LocalAdNetworkSettings::Read(*document, reader);
}

// ---- purchases ---------------------------------------------------------------------------

engine::LocalStoreSettings LoadLocalStoreSettings(const std::filesystem::path& contentDir, AssetReader& reader) {
    // As with the ad network, a file that can't be loaded gives default settings and the problem
    // stays on the reader.
    std::optional<Json> document = reader.LoadObjectFile(contentDir / IAPManager::STORE_FILE_NAME);
    if (!document) return {};
    return engine::LocalStoreSettings::Read(*document, reader);
}

// Lists a product once under each store id it has, so the local store knows it whichever platform
// IProduct::sku answers for. With both ids and a price of 1.99, it gives two items with the same
// name and price. The active flag plays no part here.
std::vector<engine::LocalStoreItem> LocalStoreCatalogue(const InAppPurchase::InAppPurchaseSetting& catalogue) {
    std::vector<engine::LocalStoreItem> items;
    for (const IProduct* p : catalogue.GetProducts()) {
        // Products paid in another way must stay out: the price of an ExchangeGem product counts
        // gems, not money.
        if (p->purchaseType != PurchaseType::IAP) continue;
        for (const std::string* id : {&p->skuGoogle, &p->skuApple})
            if (!id->empty()) items.push_back({*id, p->ProductName, static_cast<double>(p->price)});
    }
    return items;
}

// Gathers every broken rule instead of stopping at the first, so one product can add several
// texts. It changes nothing, and an empty result means no rule here was broken.
std::vector<std::string> CheckProductCatalogue(const InAppPurchase::InAppPurchaseSetting& catalogue) {
    std::vector<std::string> problems;
    std::set<std::string> activeIds;
    for (const IProduct* p : catalogue.GetProducts()) {
        const std::string name =
            p->ProductID.empty() ? std::string("a product without ProductID") : "product " + p->ProductID;
        if (p->ProductID.empty()) problems.push_back(fmt::format("{} ({})", name, p->GetKindName()));
        // The comparison is negated so that NaN, which compares false with everything, is caught
        // too; infinity passes it and needs the isfinite test.
        if (!(p->price >= 0.0f) || !std::isfinite(p->price))
            problems.push_back(fmt::format("{} has a negative price", name));
        // The order of the tests matters: insert runs only for active products with an id, so an
        // inactive twin is no duplicate. insert().second is false when the id is already there, so
        // three active products sharing an id give two problems.
        if (p->active && !p->ProductID.empty() && !activeIds.insert(p->ProductID).second)
            problems.push_back(fmt::format("{} is listed twice among the active products", name));
        // Both ids are wanted whatever the platform, and a product lacking both is still reported
        // once.
        if (p->purchaseType == PurchaseType::IAP && (p->skuGoogle.empty() || p->skuApple.empty()))
            problems.push_back(fmt::format("{} is sold in the store but lacks a store id", name));
        if (p->itemPurchaseType == ItemPurchaseType::Multiple && p->expositionLimit < 1)
            problems.push_back(fmt::format("{} may be bought a limited number of times but its limit is {}", name,
                                           p->expositionLimit));

        const bool isPackage = p->GetKindName() == "PackageProductSetting";
        // Both sides must agree. A GemProductSetting typed Package compares false with true and
        // "must not be" one; a PackageProductSetting typed Currency compares true with false and
        // "must be" one.
        if (isPackage != (p->packageType == PackageType::Package))
            problems.push_back(fmt::format("{}: a {} must {}be of package type Package", name, p->GetKindName(),
                                           isPackage ? "" : "not "));
        // Only packages may be asked for their lines; GetPackageSettings on another kind logs an
        // error.
        if (isPackage) {
            if (p->GetPackageSettings().empty()) problems.push_back(fmt::format("{} is a package with no lines", name));
            for (const auto& line : p->GetPackageSettings()) {
                if (line->amount <= 0)
                    problems.push_back(fmt::format("{} has a line of amount {}", name, line->amount));
                // A time line is paid by the unlimited-energy feature; as a currency it would be paid twice.
                if (line->featureType == FeatureType::TimeEnergy && line->GetRewardType() != RewardType::None)
                    problems.push_back(fmt::format("{} has a time line that also grants a currency", name));
            }
            // Packages stop here because the rules below concern the product's own amount, and
            // GetRewardType, used below, logs an error when asked of a package.
            continue;
        }
        // An energy offer with a period of unlimited energy, which may grant time in place of an
        // amount.
        const bool timed =
            p->packageEventType == PackageEventType::TimeLimit && p->GetCurrencyType() == CurrencyItemType::Energy;
        // Negated like the price test, so a NaN time is reported along with zero and negative
        // ones.
        if (timed && !(p->GetTimeLimit() > 0.0f))
            problems.push_back(fmt::format("{} is a time-limited offer without time", name));
        // A Free product counts only if its reward is a currency, so a free chest with Amount 0 is
        // not reported.
        const bool grantsCurrency = p->packageType == PackageType::Currency ||
                                    (p->packageType == PackageType::Free && p->GetRewardType() == RewardType::Currency);
        // An energy offer with Amount 0 and 1800 seconds passes as timed; a gem product with
        // Amount 0 is reported.
        if (grantsCurrency && p->Amount <= 0 && !timed)
            problems.push_back(fmt::format("{} grants {} of its currency", name, p->Amount));
        if (p->packageType == PackageType::Item && p->Amount <= 0)
            problems.push_back(fmt::format("{} grants {} items", name, p->Amount));
    }
    return problems;
}

namespace {

// The problems a reader recorded, plus those of `more`.
std::vector<std::string> Problems(const AssetReader& reader, std::vector<std::string> more = {}) {
    // Copies the reader's list, so the result outlives the reader, which is local to each check.
    std::vector<std::string> all = reader.GetProblems();
    all.insert(all.end(), more.begin(), more.end());
    return all;
}

}  // namespace

// Each check makes its own reader, named after the file it loads, so problems of one file don't
// mix with those of another.
void AddMonetizationChecks(ContentValidator& validator) {
    validator.AddCheck("ads", [](const std::filesystem::path& dir) {
        AssetReader reader(AdFactory::FILE_NAME);
        // The settings are dropped; the check wants only what loading them left on the reader.
        LoadAdSettings(dir, reader);
        return Problems(reader);
    });
    validator.AddCheck("local ad network", [](const std::filesystem::path& dir) {
        AssetReader reader(AdFactory::NETWORK_FILE_NAME);
        LoadLocalAdNetworkSettings(dir, reader);
        return Problems(reader);
    });
    validator.AddCheck("products", [](const std::filesystem::path& dir) {
        AssetReader reader(InAppPurchase::InAppPurchaseSetting::FILE_NAME);
        auto catalogue = InAppPurchase::InAppPurchaseSetting::Load(dir, reader);
        // Without a catalogue there is nothing to test, so only the reader's problems are
        // returned.
        return Problems(reader, catalogue ? CheckProductCatalogue(*catalogue) : std::vector<std::string>{});
    });
    validator.AddCheck("local store", [](const std::filesystem::path& dir) {
        AssetReader reader(IAPManager::STORE_FILE_NAME);
        LoadLocalStoreSettings(dir, reader);
        return Problems(reader);
    });
}

// ---- the builders ------------------------------------------------------------------------

AdFactory& AdFactory::CreateIn(engine::Scene& scene) {
    // Both files are loaded before the object is created, each with its own reader.
    const std::filesystem::path dir = AssetReader::ContentDirectory();
    AssetReader reader(FILE_NAME, true);
    std::optional<AdSettings> settings = LoadAdSettings(dir, reader);
    AssetReader networkReader(NETWORK_FILE_NAME, true);
    const engine::LocalAdNetworkSettings network = LoadLocalAdNetworkSettings(dir, networkReader);

    engine::GameObject& object = scene.CreateGameObject("AdFactory");
    AdFactory& factory = object.AddComponent<AdFactory>();
    object.AddComponent<AdFlow>();
    // Without settings the factory keeps its own defaults. The adapters are moved out, so from
    // here on they must be reached through the factory and not through settings.
    if (settings) {
        factory.UseTestAd = settings->UseTestAd;
        factory.UseInterstialRewardAd = settings->UseInterstialRewardAd;
        factory.ListAdService = std::move(settings->ListAdService);
    }
    // Each AdMob adapter gets a network of its own, created from the same settings; adapters of
    // other types are left as they are.
    for (const auto& service : factory.ListAdService)
        if (auto* admob = dynamic_cast<AdmobService*>(service.get()))
            admob->Network = engine::LocalAdNetwork::Create(network);
    return factory;
}

IAPManager& IAPManager::CreateIn(engine::Scene& scene) {
    const std::filesystem::path dir = AssetReader::ContentDirectory();
    AssetReader reader(InAppPurchase::InAppPurchaseSetting::FILE_NAME, true);
    std::optional<InAppPurchase::InAppPurchaseSetting> catalogue =
        InAppPurchase::InAppPurchaseSetting::Load(dir, reader);
    AssetReader storeReader(STORE_FILE_NAME, true);
    const engine::LocalStoreSettings storeSettings = LoadLocalStoreSettings(dir, storeReader);

    engine::GameObject& object = scene.CreateGameObject("IAPManager");
    IAPManager& manager = object.AddComponent<IAPManager>();
    // A catalogue that couldn't be loaded is replaced by an empty one, so _IAPSetting is not null
    // after this and the store merely has no products. The shared const object owns the products
    // that IAPManager's tables point to, so it must outlive their use.
    auto shared = std::make_shared<const InAppPurchase::InAppPurchaseSetting>(
        catalogue ? std::move(*catalogue) : InAppPurchase::InAppPurchaseSetting{});
    manager._IAPSetting = shared;
    // Built from the shared catalogue, since the local one has been moved from by now.
    manager.Store = engine::LocalStore::Create(storeSettings, LocalStoreCatalogue(*shared));
    return manager;
}

}  // namespace kuvo
