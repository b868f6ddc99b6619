/*
 * Gives each store test a fresh purchase manager, and wipes the manager's static state and the
 * online services before and after it. A test calls Start, which hands the manager its catalogue
 * and store and only then initializes it; Product looks ids up in the table that this fills.
 * AddListener is a separate step because a paid purchase is settled only when someone listens, so
 * a test chooses whether it goes through or waits. The fixture shares the store with the manager,
 * which lets a test change its settings or read its pending purchases. TestCatalogue and
 * InstantStore also work without the fixture.
 */
#pragma once
// A headless run for store purchases: the purchase manager with a small catalogue, selling
// through a local store on the run's preference store, and a listener that records what it hears.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/services/LocalStore.h"
#include "engine/services/OnlineServices.h"
#include "game/monetization/IAPManager.h"
#include "game/monetization/MonetizationContent.h"
#include "tests/support/TestScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

namespace kuvo::testing_store {

// gems_100 sold twice under one id (the first wins), once inactive; a package and a timed
// energy offer in the store; a chest for gems; a free product.
inline constexpr const char* CATALOGUE = R"({
  "ListPackageProducts": [
    {"$type": "PackageProductSetting", "ProductID": "pack", "ProductName": "Pack", "packageType": "Package",
     "purchaseType": "IAP", "price": 4.99, "skuGoogle": "g.pack", "skuApple": "a.pack", "packageItemType": "BoosterPack",
     "packageSettings": [
       {"$type": "CurrencyPackageSetting", "amount": 100, "rewardType": "Currency", "currencyItemType": "Gem"},
       {"$type": "CurrencyPackageSetting", "amount": 600, "featureType": "TimeEnergy", "rewardType": "None"}]}
  ],
  "ListChestProducts": [
    {"$type": "ChestProductSetting", "ProductID": "chest", "Amount": 1, "packageType": "Item", "purchaseType": "ExchangeGem",
     "price": 50, "chestItemType": "Rare"}
  ],
  "ListGemProducts": [
    {"$type": "GemProductSetting", "ProductID": "gems_100", "ProductName": "Gems", "Amount": 100, "purchaseType": "IAP",
     "price": 1.99, "skuGoogle": "g.gems", "skuApple": "a.gems"},
    {"$type": "GemProductSetting", "ProductID": "gems_100", "ProductName": "Gems again", "Amount": 999, "purchaseType": "IAP",
     "price": 0.01, "skuGoogle": "g.gems2", "skuApple": "a.gems2"},
    {"$type": "GemProductSetting", "ProductID": "gems_off", "Amount": 5, "purchaseType": "IAP", "active": false,
     "price": 0.99, "skuGoogle": "g.off", "skuApple": "a.off"}
  ],
  "ListEnergyProducts": [
    {"$type": "EnergyProductSetting", "ProductID": "free_energy", "Amount": 1, "packageType": "Free", "purchaseType": "Gift", "price": 2},
    {"$type": "EnergyProductSetting", "ProductID": "energy_time", "packageEventType": "TimeLimit", "TimeEnergyLimit": 1800,
     "purchaseType": "IAP", "price": 2.99, "skuGoogle": "g.time", "skuApple": "a.time"}
  ]
})";

inline std::shared_ptr<const InAppPurchase::InAppPurchaseSetting> TestCatalogue() {
    // The file name is only a label here; the text comes from the constant above.
    AssetReader reader("products.json");
    auto document = reader.ParseObjectText(CATALOGUE);
    EXPECT_TRUE(document.has_value());
    auto catalogue = std::make_shared<InAppPurchase::InAppPurchaseSetting>(
        InAppPurchase::InAppPurchaseSetting::Read(*document, reader));
    // A slip in the JSON above would make the reader skip an entry or fall back to a default.
    // Failing here shows that at once, instead of as an odd result in some later check.
    EXPECT_TRUE(reader.GetProblems().empty()) << ::testing::PrintToString(reader.GetProblems());
    return catalogue;
}

// With no question and no delay, a purchase is decided inside the PurchaseProduct call, so tests
// can check the result without stepping frames.
inline engine::LocalStoreSettings InstantStore() {
    engine::LocalStoreSettings s;
    s.AskConfirmation = false;
    s.PurchaseDelay = 0.0f;
    return s;
}

// Records the three events in the order it hears them ("completed", "product:<id>", "failed").
class PurchaseListener final : public engine::Component {
public:
    // Public so that a test can compare it whole, which checks the order and the number of events
    // together, and clear it between purchases.
    std::vector<std::string> Heard;
    void Listen() {
        completed = IAPManager::OnInAppPurchaseCompleted.AddListener(*this, [this] { Heard.push_back("completed"); });
        // Copies the id into the text, so nothing refers to the product after the call.
        product = IAPManager::OnPurchaseProductCompleted.AddListener(
            *this, [this](const InAppPurchase::IProduct& p) { Heard.push_back("product:" + p.ProductID); });
        failed = IAPManager::OnInAppPurchaseFailed.AddListener(*this, [this] { Heard.push_back("failed"); });
    }

private:
    // Members, so that the subscriptions last as long as the listener does.
    engine::Subscription completed, product, failed;
};

class StoreFixture : public ::testing::Test {
protected:
    // Resets here as well as in TearDown, because statics may still hold what another test in the
    // same program left behind.
    void SetUp() override {
        IAPManager::ResetState();
        engine::OnlineServices::Reset();
    }
    // Runs while the scene and the manager in it still exist; the fixture's members are destroyed
    // after it.
    void TearDown() override {
        IAPManager::ResetState();
        engine::OnlineServices::Reset();
    }
    // The manager on `settings`, started.
    IAPManager& Start(engine::LocalStoreSettings settings = InstantStore()) {
        IAPManager& manager = scene.AddObject("IAPManager").AddComponent<IAPManager>();
        // Both the catalogue and the store must be in place before Initialize, which works only
        // once per run.
        manager._IAPSetting = catalogue;
        // The store's product list is made from the same catalogue as the manager's, so their
        // store ids agree.
        store = engine::LocalStore::Create(settings, LocalStoreCatalogue(*catalogue));
        manager.Store = store;
        IAPManager::Initialize();
        return manager;
    }
    PurchaseListener& AddListener() {
        PurchaseListener& l = scene.AddObject("Listener").AddComponent<PurchaseListener>();
        l.Listen();
        return l;
    }
    const InAppPurchase::IProduct* Product(const std::string& id) {
        // The table holds pointers, so Find gives a pointer to a pointer, or null for an unknown
        // id. The product itself belongs to the catalogue, which the fixture keeps for the whole
        // test.
        const InAppPurchase::IProduct* const* found = IAPManager::products.Find(id);
        return found != nullptr ? *found : nullptr;
    }

    testing_support::TestScene scene;
    std::shared_ptr<const InAppPurchase::InAppPurchaseSetting> catalogue = TestCatalogue();
    // Null until Start has run.
    std::shared_ptr<engine::LocalStore> store;
};

}  // namespace kuvo::testing_store
