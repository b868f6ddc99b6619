#pragma once
// Store purchases of the authored products. Initialize builds the product table from the
// catalogue at once (so the shop has it even while the store starts, or if it never does),
// registers the store-sold products with the purchase store and starts it; nothing waits for it.
// Outcomes arrive later as events; IAPManager grants nothing itself, its listeners grant:
// - OnInAppPurchaseCompleted, then OnPurchaseProductCompleted(product) when a purchase succeeds;
// - OnInAppPurchaseFailed when the store reports a failure (declined, cancelled, unavailable).
// Listeners hold the Subscription they get (engine/core/Subscription.h), with themselves as owner.
//
// A paid purchase is delivered only while someone listens to OnInAppPurchaseCompleted (the shop,
// whose listener grants); otherwise it stays pending in the store, and is delivered as soon as
// such a listener appears, in this run or a later one. So a purchase no screen could grant is
// never lost, and the store's ledger makes sure it is granted once.
#include "engine/core/Event.h"
#include "engine/core/Routine.h"
#include "engine/core/SingletonBehaviour.h"
#include "engine/driver/DriverRegistration.h"
#include "engine/services/PurchaseStore.h"
#include "game/core/serialization/Dictionary.h"
#include "game/monetization/InAppPurchaseSetting.h"

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {
class Scene;
}

namespace kuvo {

class IAPManager : public engine::PersistentSingleton<IAPManager> {
public:
    using IProduct = InAppPurchase::IProduct;
    static constexpr const char* STORE_FILE_NAME = "local_store.json";  // the local store's rates
    static constexpr float RETRY_SECONDS = 5.0f;

    // Authored: the product catalogue, and the purchase store it sells through.
    std::shared_ptr<const InAppPurchase::InAppPurchaseSetting> _IAPSetting;
    std::shared_ptr<engine::IPurchaseStore> Store;
    const InAppPurchase::InAppPurchaseSetting* IAPSetting() const { return _IAPSetting.get(); }

    // The persistent object "IAPManager", its catalogue read from content/products.json and its
    // store a local store (content/local_store.json) selling the store-sold products at their
    // authored prices. For the first scene's builder.
    static IAPManager& CreateIn(engine::Scene& scene);

    // Run-time state.
    static inline Dictionary<std::string, const IProduct*> products;  // active products by ProductID, first one wins
    static inline std::vector<const IProduct*> ListProducts;          // every catalogue product, in catalogue order
    static inline bool initialized = false;         // product registration has started (initialisation runs once)
    static inline bool initializedSuccess = false;  // the store is ready: purchases are possible
    static inline bool requestInitialized = false;  // the retry routine has finished
    static inline engine::Event<> OnInAppPurchaseCompleted;
    static inline engine::Event<> OnInAppPurchaseFailed;
    static inline engine::Event<const IProduct&> OnPurchaseProductCompleted;

    static void Initialize();
    // Ignored until the store is ready. A product the store doesn't sell is logged and ignored.
    static void PurchaseProduct(const IProduct* product);
    // Like PurchaseProduct; the two actions run once, for this purchase's outcome, besides the
    // event listeners. The first looks the product up by store id, then by ProductID.
    static void PurchaseProductID(const std::string& productId, std::function<void()> successCallback,
                                  std::function<void()> failCallback);
    static void PurchaseProductWithCallBack(const IProduct* product, std::function<void()> successCallback,
                                            std::function<void()> failCallback);

    // The store's price text ("$1.99"); the authored price as a plain number ("1.99", "2") while
    // the store is not ready, for Free products, and for products the store doesn't price.
    static std::string GetPrice(const IProduct& data);
    // First active product with that ProductID / store id of this platform; null for "" or none.
    const IProduct* GetProductData(std::string_view id) const;
    const IProduct* GetProductDataFromSku(std::string_view id) const;
    // Every catalogue product of that package type; nothing while the product table is empty.
    static std::optional<std::vector<const IProduct*>> GetListProductData(InAppPurchase::PackageType package);
    static engine::StoreProductType GetProductType(InAppPurchase::ProductType type);

    // What the store calls, as its listener.
    static void OnInitialized(engine::IStoreController& controller);
    static void OnInitializeFailed(engine::InitializationFailureReason reason, const std::string& message);
    static engine::PurchaseProcessingResult ProcessPurchase(const engine::PurchaseEvent& purchase);
    static void OnPurchaseFailed(const engine::StoreProduct& product, engine::PurchaseFailureReason reason);
    // Raises the completion events for a purchased product id; false (logged) when the id names
    // no product, so the purchase is kept.
    static bool OnPurchaseSuccessful(const std::string& id);

    // Retrying a start that failed: every RETRY_SECONDS until the store is ready.
    void OnInitializeFailed(engine::InitializationFailureReason reason);
    static void CheckIAPInitialize();

    // Some listener would grant a purchase now.
    static bool CanGrantPurchases();
    static engine::IStoreController* GetController();
    // Forgets the run-time state and every listener of the three events (a fresh run: tests).
    static void ResetState();

    void InitializeProducts();
    void Update() override;

protected:
    void OnSingletonAwake() override;
    void OnSingletonDestroy() override;

private:
    engine::Routine OnCheckInitialize();

    engine::RoutineId InitAwaitdable;
    engine::DriverRegistration dumpSection;
};

}  // namespace kuvo
