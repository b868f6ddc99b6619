// Store purchases through the purchase manager: the product table, the prices, the events of
// each outcome, and paid purchases that wait in the store until something can grant them.
#include "StoreFixture.h"

#include "engine/core/SceneManager.h"
#include "engine/ui/Button.h"
#include "game/economy/currency/GameFeatureManager.h"
#include "game/monetization/MonetizationRegistration.h"
#include "tests/support/ExpectLog.h"

namespace kuvo::testing_store {
namespace {

// Keeps the order in which the store lists its products, so callers can compare ids and order in
// one step.
std::vector<std::string> Ids(const std::vector<engine::StoreProduct>& products) {
    std::vector<std::string> ids;
    for (const auto& p : products) ids.push_back(p.Definition.Id);
    return ids;
}

class IAPManagerTest : public StoreFixture {};

TEST_F(IAPManagerTest, TheTableHoldsActiveProductsFirstOneWinsAndOnlyStoreProductsAreRegistered) {
    IAPManager& manager = Start();
    std::vector<std::string> keys;
    for (const auto& [id, p] : IAPManager::products) keys.push_back(id);
    // Seven catalogue entries become five keys: the second gems_100 loses to the first and
    // gems_off is inactive. The table keeps the catalogue's order, so the position of a key is
    // checked too.
    EXPECT_EQ(keys, (std::vector<std::string>{"pack", "chest", "gems_100", "free_energy", "energy_time"}));
    EXPECT_EQ(Product("gems_100")->ProductName, "Gems");
    // The list, unlike the table, keeps the duplicate and the inactive entry: 1 package, 1 chest,
    // 3 gem entries and 2 energy entries.
    EXPECT_EQ(IAPManager::ListProducts.size(), 7u);
    ASSERT_TRUE(IAPManager::initializedSuccess);
    // Of the five products in the table, the chest costs gems and free_energy is a gift, so three
    // are left for the store to sell.
    EXPECT_EQ(Ids(IAPManager::GetController()->GetProducts()),
              (std::vector<std::string>{"pack", "gems_100", "energy_time"}));

    EXPECT_EQ(manager.GetProductData("gems_100"), Product("gems_100"));
    EXPECT_EQ(manager.GetProductDataFromSku("g.gems"), Product("gems_100"));
    EXPECT_EQ(manager.GetProductData(""), nullptr);
    EXPECT_EQ(manager.GetProductDataFromSku("g.off"), nullptr);  // inactive
    EXPECT_EQ(IAPManager::GetListProductData(InAppPurchase::PackageType::Package)->size(), 1u);
    EXPECT_EQ(IAPManager::GetProductType(InAppPurchase::ProductType::NonConsumable),
              engine::StoreProductType::NonConsumable);
}

TEST_F(IAPManagerTest, PricesComeFromTheStoreOnceReadyOtherwiseFromTheCatalogue) {
    engine::LocalStoreSettings slow = InstantStore();
    // The store needs half a second to start, which leaves a window in which the manager runs
    // without store prices.
    slow.InitializeDelay = 0.5f;
    Start(slow);
    EXPECT_EQ(IAPManager::GetPrice(*Product("gems_100")), "1.99");
    EXPECT_EQ(IAPManager::GetPrice(*Product("free_energy")), "2");
    // 40 frames at 60 a second are about 0.67 s, enough to pass the 0.5 s delay.
    scene.StepFrames(40);
    ASSERT_TRUE(IAPManager::initializedSuccess);
    EXPECT_EQ(IAPManager::GetPrice(*Product("gems_100")), "$1.99");
    EXPECT_EQ(IAPManager::GetPrice(*Product("free_energy")), "2");  // free products show their own price
    EXPECT_EQ(IAPManager::GetPrice(*Product("chest")), "50");       // sold for gems: not in the store
}

TEST_F(IAPManagerTest, EachOutcomeRaisesItsEventsInOrder) {
    struct Case {
        const char* Name;
        float FailureRate;
        const char* Button;
        std::vector<std::string> Heard;
    };
    // A purchase raises the general event before the one that carries the product. A declined
    // payment and a cancelled one look the same to listeners: a single failure event and no
    // product.
    const Case cases[] = {
        {"bought", 0.0f, "BtnBuy", {"completed", "product:gems_100"}},
        {"declined", 1.0f, "BtnBuy", {"failed"}},
        {"cancelled", 0.0f, "BtnCancel", {"failed"}},
    };
    engine::LocalStoreSettings asking = InstantStore();
    asking.AskConfirmation = true;
    Start(asking);
    PurchaseListener& listener = AddListener();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // One listener serves all the cases, so without this the declined case would still hold
        // the two entries of the bought one.
        listener.Heard.clear();
        engine::LocalStoreSettings s = asking;
        s.FailureRate = c.FailureRate;
        // The running store takes the new failure rate, so the manager doesn't have to be started
        // again for each case.
        store->SetSettings(s);
        IAPManager::PurchaseProduct(Product("gems_100"));
        // The confirmation panel lives in the persistent scene, not in the fixture's own, and its
        // button is looked up again for each purchase.
        engine::GameObject* button =
            engine::SceneManager::GetPersistentScene().FindGameObject(std::string("StorePanel/Card/") + c.Button);
        ASSERT_NE(button, nullptr);
        button->GetComponent<engine::Button>()->Press();
        scene.StepFrames(2);
        EXPECT_EQ(listener.Heard, c.Heard);
        // Holds for the bought case too: with a listener present the paid purchase is settled and
        // doesn't stay in the store.
        EXPECT_TRUE(store->GetPendingPurchases().empty());
    }
}

TEST_F(IAPManagerTest, PurchasesBeforeTheStoreIsReadyOrOfProductsItDoesntSellChangeNothing) {
    engine::LocalStoreSettings slow = InstantStore();
    slow.InitializeDelay = 0.5f;
    Start(slow);
    PurchaseListener& listener = AddListener();
    IAPManager::PurchaseProduct(Product("gems_100"));  // not ready: ignored
    // Lets the store become ready, to show that the early purchase was dropped and not queued for
    // later.
    scene.StepFrames(40);
    EXPECT_TRUE(listener.Heard.empty());

    testing_support::ExpectLog log;
    IAPManager::PurchaseProduct(Product("chest"));  // sold for gems
    // A product object that was never in the catalogue, so the lookup by its id finds nothing.
    InAppPurchase::GemProductSetting stranger;
    stranger.ProductID = "stranger";
    IAPManager::PurchaseProduct(&stranger);
    EXPECT_FALSE(IAPManager::OnPurchaseSuccessful("stranger"));
    // One error each for the chest, the stranger and the direct call to OnPurchaseSuccessful.
    EXPECT_EQ(log.Count(engine::LogLevel::Error, "Can't find"), 3);
    scene.StepFrames(2);
    EXPECT_TRUE(listener.Heard.empty());
    EXPECT_FALSE(store->GetPurchasingProductId().has_value());
    EXPECT_TRUE(store->GetPendingPurchases().empty());
}

TEST_F(IAPManagerTest, APaidPurchaseNobodyCanGrantWaitsAndIsDeliveredOnceSomeoneListens) {
    Start();
    IAPManager::PurchaseProduct(Product("pack"));
    // The instant store has taken the payment within the call, but with no listener the manager
    // leaves the purchase pending, so it isn't lost.
    ASSERT_EQ(store->GetPendingPurchases().size(), 1u);
    scene.StepFrames(3);
    EXPECT_EQ(store->GetPendingPurchases().size(), 1u);

    PurchaseListener& shop = AddListener();  // the shop opens
    // A single frame is enough for the manager to offer the waiting purchase again.
    scene.StepFrames(1);
    EXPECT_EQ(shop.Heard, (std::vector<std::string>{"completed", "product:pack"}));
    EXPECT_TRUE(store->GetPendingPurchases().empty());
    scene.StepFrames(3);
    // Still the two entries from before: once delivered, the purchase isn't offered a second time.
    EXPECT_EQ(shop.Heard.size(), 2u);
}

TEST_F(IAPManagerTest, AStoreThatFailsToStartLeavesPurchasesOffForTheRun) {
    engine::LocalStoreSettings off = InstantStore();
    off.InitializeSucceeds = false;
    // Has to exist before Start, because the warning is logged while the manager initializes.
    testing_support::ExpectLog expect(engine::LogLevel::Warning, "switched off");
    IAPManager& manager = Start(off);
    PurchaseListener& listener = AddListener();
    // This flag says that a start was tried, the other one that it worked. Only the second allows
    // purchases.
    EXPECT_TRUE(IAPManager::initialized);
    EXPECT_FALSE(IAPManager::initializedSuccess);
    // The store could start from here on, so what keeps purchases off below is the manager's
    // once-only rule and not the store.
    store->SetSettings(InstantStore());
    IAPManager::Initialize();  // once only
    EXPECT_FALSE(IAPManager::initializedSuccess);
    IAPManager::PurchaseProduct(Product("gems_100"));
    EXPECT_TRUE(listener.Heard.empty());
    EXPECT_EQ(IAPManager::GetPrice(*Product("gems_100")), "1.99");

    // The retry (started by nothing in the game) gets it going once the store can start.
    manager.OnInitializeFailed(engine::InitializationFailureReason::PurchasingUnavailable);
    EXPECT_TRUE(IAPManager::initializedSuccess);
}

TEST_F(IAPManagerTest, APurchasesOwnActionsRunOnceBesideTheListeners) {
    Start();
    PurchaseListener& listener = AddListener();
    int succeeded = 0, failed = 0;
    // Buys by store id rather than by product, with actions that belong to this one purchase.
    IAPManager::PurchaseProductID(
        "g.gems", [&] { ++succeeded; }, [&] { ++failed; });
    // A second purchase without actions of its own. The success count stays at 1, so the actions
    // of the first weren't kept for it.
    IAPManager::PurchaseProduct(Product("gems_100"));
    EXPECT_EQ(succeeded, 1);
    EXPECT_EQ(failed, 0);
    // Two purchases with two events each: actions don't replace the listeners.
    EXPECT_EQ(listener.Heard.size(), 4u);
}

TEST_F(IAPManagerTest, BoughtTimeReachesTheUnlimitedEnergyFeatureFromOffersAndPackageLines) {
    RegisterMonetization();
    GameFeatureManager& feature = GameFeatureManager::CreateIn(scene.GetScene());
    Start();
    AddListener();  // the shop, which lets purchases through
    IAPManager::PurchaseProduct(Product("gems_100"));
    EXPECT_FALSE(GameFeatureManager::IsEnergyTimerRunning());
    IAPManager::PurchaseProduct(Product("energy_time"));
    ASSERT_TRUE(GameFeatureManager::IsEnergyTimerRunning());
    IAPManager::PurchaseProduct(Product("pack"));  // its 600 s line
    // Time adds up: 1800 s from the offer and 600 s from the package line make 2400 s. The
    // tolerance allows for the little that has run off since.
    EXPECT_NEAR(feature.FindEnergyTimer()->TimeLeft(), 1800.0f + 600.0f, 1.0f);

    const PurchasedProduct pack = DescribePurchase(*Product("pack"));
    EXPECT_TRUE(pack.IsPackage);
    // Just the time line shows up here; the pack's other line, 100 gems, isn't time.
    EXPECT_EQ(pack.TimeEnergyAmounts, std::vector<int>{600});
    // The purchase events are static, so they are emptied here and don't reach into later tests.
    GameFeatureManager::SetPurchaseEvents({});
}

}  // namespace
}  // namespace kuvo::testing_store
