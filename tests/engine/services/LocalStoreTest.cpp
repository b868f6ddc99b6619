// The local store as the purchase manager sees it: products matched and priced from its own
// catalogue, a purchase confirmed in its panel and then bought, declined or abandoned, and a
// paid purchase kept in the preference store until a listener completes it.
#include "engine/driver/PopupLayerRegistry.h"
#include "engine/services/LocalStore.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/Button.h"
#include "tests/support/ExpectLog.h"
#include "tests/support/TestScene.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace engine {
namespace {

// Keeps what the store reported, in order, so that a test can compare it once the calls are over.
// Tests that need a clean record replace the listener with a new one instead of clearing it.
class RecordingListener final : public IStoreListener {
public:
    // Returned for each purchase handed over: Pending leaves it in the store's pending list to be
    // offered again, Complete takes it out.
    PurchaseProcessingResult Answer = PurchaseProcessingResult::Complete;
    int Initialized = 0;
    std::vector<std::string> InitFailures;
    std::vector<std::string> Processed;  // product ids
    std::vector<std::pair<std::string, PurchaseFailureReason>> Failures;
    IStoreController* Controller = nullptr;

    void OnInitialized(IStoreController& controller) override {
        ++Initialized;
        Controller = &controller;
    }
    void OnInitializeFailed(InitializationFailureReason reason, const std::string&) override {
        InitFailures.push_back(InitializationFailureReasonName(reason));
    }
    PurchaseProcessingResult ProcessPurchase(const PurchaseEvent& e) override {
        Processed.push_back(e.PurchasedProduct.Definition.Id);
        return Answer;
    }
    void OnPurchaseFailed(const StoreProduct& product, PurchaseFailureReason reason) override {
        Failures.emplace_back(product.Definition.Id, reason);
    }
};

HeadlessHostOptions TenthSecondFrames() {
    HeadlessHostOptions options;
    // At 0.1 s a frame, the 0.3 s PurchaseDelay of Settings() runs out in about three frames, so
    // the five frames stepped later leave room for rounding.
    options.FixedDelta = 0.1f;
    return options;
}

PurchaseConfiguration Configuration() {
    PurchaseConfiguration c;
    // The catalogue in Start() sells sku.gems alone, so this product is matched through its
    // GooglePlay id, while not_sold below stays configured but has nothing to match.
    c.AddProduct("gems_100", StoreProductType::Consumable, {{"GooglePlay", "sku.gems"}, {"MacAppStore", "ios.gems"}});
    c.AddProduct("not_sold", StoreProductType::Consumable, {{"GooglePlay", "sku.none"}});
    return c;
}

LocalStoreSettings Settings() {
    LocalStoreSettings s;
    s.PurchaseDelay = 0.3f;
    return s;
}

class LocalStoreTest : public ::testing::Test {
protected:
    testing_support::TestScene scene{TenthSecondFrames()};
    std::shared_ptr<RecordingListener> listener = std::make_shared<RecordingListener>();

    // The listener must be in place before this call, because Initialize reports to it at once:
    // tests read its record without stepping a frame.
    std::shared_ptr<LocalStore> Start(LocalStoreSettings settings = Settings()) {
        auto store = LocalStore::Create(settings, {{"sku.gems", "Handful of Gems", 0.99}});
        store->Initialize(listener, Configuration());
        return store;
    }
    static void Press(const char* button) {
        GameObject* object =
            SceneManager::GetPersistentScene().FindGameObject(std::string("StorePanel/Card/") + button);
        // Stops a null dereference below, but a fatal assertion in a helper leaves only the
        // helper; the calling test goes on.
        ASSERT_NE(object, nullptr) << button;
        object->GetComponent<Button>()->Press();
    }
};

TEST_F(LocalStoreTest, KnowsTheConfiguredProductsItSellsWithTheirPrices) {
    auto store = Start();
    ASSERT_EQ(listener->Initialized, 1);
    // not_sold counts too: a product missing from the catalogue is still listed, and is told apart
    // by AvailableToPurchase.
    ASSERT_EQ(store->GetProducts().size(), 2u);
    const StoreProduct* gems = store->FindProduct("gems_100");
    ASSERT_NE(gems, nullptr);
    EXPECT_EQ(store->FindProduct("sku.gems"), gems);
    EXPECT_EQ(gems->StoreSpecificId, "sku.gems");
    EXPECT_EQ(gems->LocalizedPriceString, "$0.99");
    EXPECT_EQ(gems->LocalizedTitle, "Handful of Gems");
    EXPECT_TRUE(gems->AvailableToPurchase);
    EXPECT_FALSE(store->FindProduct("not_sold")->AvailableToPurchase);
    EXPECT_EQ(store->FindProduct(""), nullptr);
}

TEST_F(LocalStoreTest, APurchaseIsConfirmedThenBoughtDeclinedOrAbandoned) {
    struct Case {
        const char* Name;
        const char* Button;
        float FailureRate;
        float CancelRate;
        std::optional<PurchaseFailureReason> Failure;
    };
    // Rates of 0 and 1 make the outcome certain, so no case depends on a random draw.
    const Case cases[] = {
        {"bought", "BtnBuy", 0.0f, 0.0f, std::nullopt},
        {"cancelled in the panel", "BtnCancel", 0.0f, 0.0f, PurchaseFailureReason::UserCancelled},
        {"declined", "BtnBuy", 1.0f, 0.0f, PurchaseFailureReason::PaymentDeclined},
        {"abandoned at payment", "BtnBuy", 0.0f, 1.0f, PurchaseFailureReason::UserCancelled},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        // A new listener for each case keeps earlier results out of the checks below; it must be
        // set before Start passes it on.
        listener = std::make_shared<RecordingListener>();
        LocalStoreSettings settings = Settings();
        settings.FailureRate = c.FailureRate;
        settings.CancelRate = c.CancelRate;
        auto store = Start(settings);
        store->InitiatePurchase("gems_100");
        EXPECT_TRUE(store->IsAskingConfirmation());
        EXPECT_TRUE(PopupLayerRegistry::IsShown(LocalStore::PANEL_NAME));
        // The answer closes the question at once, while a confirmed purchase still has its delay
        // to run.
        Press(c.Button);
        EXPECT_FALSE(store->IsAskingConfirmation());
        scene.StepFrames(5);
        if (c.Failure) {
            EXPECT_TRUE(listener->Processed.empty());
            ASSERT_EQ(listener->Failures.size(), 1u);
            EXPECT_EQ(listener->Failures[0], std::make_pair(std::string("gems_100"), *c.Failure));
        } else {
            EXPECT_EQ(listener->Processed, std::vector<std::string>{"gems_100"});
            EXPECT_TRUE(listener->Failures.empty());
        }
        EXPECT_TRUE(store->GetPendingPurchases().empty());
        EXPECT_FALSE(store->GetPurchasingProductId().has_value());
    }
}

TEST_F(LocalStoreTest, PurchasesItCantStartFailAtOnce) {
    auto store = LocalStore::Create(Settings(), {{"sku.gems", "Gems", 0.99}});
    store->InitiatePurchase("gems_100");  // not initialised: no listener yet to hear it
    store->Initialize(listener, Configuration());
    store->InitiatePurchase("unknown");
    store->InitiatePurchase("not_sold");
    // Valid, so it opens the panel and reports nothing; left unanswered, it blocks the next call.
    store->InitiatePurchase("gems_100");
    store->InitiatePurchase("gems_100");  // the first is still asking
    using R = PurchaseFailureReason;
    // The order is that of the calls, and the two calls that report no failure, the one before
    // Initialize and the first for gems_100, are absent.
    const std::vector<std::pair<std::string, R>> expected = {{"unknown", R::ProductUnavailable},
                                                             {"not_sold", R::ProductUnavailable},
                                                             {"gems_100", R::ExistingPurchasePending}};
    EXPECT_EQ(listener->Failures, expected);
}

TEST_F(LocalStoreTest, APendingPurchaseIsKeptAndHandedOverAgainUntilCompleted) {
    listener->Answer = PurchaseProcessingResult::Pending;
    LocalStoreSettings instant = Settings();
    // With no question and no delay, the purchase runs to its end inside InitiatePurchase, so its
    // result is checked with no frame stepped.
    instant.AskConfirmation = false;
    instant.PurchaseDelay = 0.0f;
    {
        auto store = Start(instant);
        store->InitiatePurchase("gems_100");
        ASSERT_EQ(listener->Processed.size(), 1u);
        ASSERT_EQ(store->GetPendingPurchases().size(), 1u);
        EXPECT_EQ(store->GetPendingPurchases()[0].ProductId, "gems_100");
        // The listener still answers Pending, so it hears of the purchase a second time while the
        // stored entry stays single.
        store->ProcessPendingPurchases();
        EXPECT_EQ(listener->Processed.size(), 2u);
        EXPECT_EQ(store->GetPendingPurchases().size(), 1u);
    }
    EXPECT_FALSE(PlayerPrefs::HasPendingWrites());  // on disk, not only in the open transaction

    // The next start hands it over again; completed, it is gone for good.
    listener = std::make_shared<RecordingListener>();
    // The new listener answers Complete, and starting is enough to hand over what the earlier
    // store left in the preferences.
    auto restarted = Start(instant);
    EXPECT_EQ(listener->Processed, std::vector<std::string>{"gems_100"});
    EXPECT_TRUE(restarted->GetPendingPurchases().empty());
    listener = std::make_shared<RecordingListener>();
    Start(instant);
    EXPECT_TRUE(listener->Processed.empty());
}

TEST_F(LocalStoreTest, UnreadableStoredPurchasesAreKeptAsideNotDropped) {
    // This is well-formed JSON whose entry holds nothing but a numeric TransactionId, so what
    // fails is reading the entry. It must be stored before Start, which reads it.
    PlayerPrefs::SetString(LocalStore::PREFS_KEY, "{\"Pending\": [{\"TransactionId\": 7}]}");
    testing_support::ExpectLog expect(LogLevel::Error, "can't all be read");
    auto store = Start();
    EXPECT_TRUE(store->GetPendingPurchases().empty());
    // The unread text is copied unchanged under the same key with .corrupt added.
    EXPECT_EQ(PlayerPrefs::GetString(std::string(LocalStore::PREFS_KEY) + ".corrupt"),
              "{\"Pending\": [{\"TransactionId\": 7}]}");
}

TEST_F(LocalStoreTest, AStoreSwitchedOffOrSellingNothingFailsToStart) {
    LocalStoreSettings off = Settings();
    off.InitializeSucceeds = false;
    Start(off);
    auto empty = LocalStore::Create(Settings(), {});
    empty->Initialize(listener, Configuration());
    EXPECT_EQ(listener->InitFailures, (std::vector<std::string>{"PurchasingUnavailable", "NoProductsAvailable"}));
    EXPECT_EQ(listener->Initialized, 0);
    EXPECT_EQ(empty->GetController(), nullptr);
}

}  // namespace
}  // namespace engine
