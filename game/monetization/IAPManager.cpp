/*
 * Builds the product table from the catalogue, starts the online services and then the store, and
 * turns the store's answers into events and one-time callbacks. A purchase can start only after
 * OnInitialized has handed over the controller; its outcome comes back later through the listener.
 * A paid purchase that nothing can grant yet is left pending with the store, and Update asks for
 * it again once a listener appears. The table holds plain pointers into the catalogue, so the
 * shared state keeps the catalogue alive beside it.
 */
#include "game/monetization/IAPManager.h"

#include "engine/core/Debug.h"
#include "engine/services/OnlineServices.h"
#include "game/monetization/MonetizationDump.h"

#include <fmt/format.h>

namespace kuvo {

namespace {

using InAppPurchase::IProduct;

// The store's listener: it forwards to the manager's statics, and outlives nothing it calls.
class StoreListener final : public engine::IStoreListener {
public:
    void OnInitialized(engine::IStoreController& controller) override { IAPManager::OnInitialized(controller); }
    void OnInitializeFailed(engine::InitializationFailureReason reason, const std::string& message) override {
        IAPManager::OnInitializeFailed(reason, message);
    }
    engine::PurchaseProcessingResult ProcessPurchase(const engine::PurchaseEvent& purchase) override {
        return IAPManager::ProcessPurchase(purchase);
    }
    void OnPurchaseFailed(const engine::StoreProduct& product, engine::PurchaseFailureReason reason) override {
        IAPManager::OnPurchaseFailed(product, reason);
    }
};

struct State {
    std::shared_ptr<StoreListener> listener = std::make_shared<StoreListener>();
    std::shared_ptr<engine::IPurchaseStore> store;  // the one started
    // The catalogue the product table points into, kept for as long as the table.
    std::shared_ptr<const InAppPurchase::InAppPurchaseSetting> catalogue;
    // Not owned. Null until the store has started, so readers check it first.
    engine::IStoreController* controller = nullptr;
    // The actions of PurchaseProductWithCallBack, for the next outcome only.
    std::function<void()> oneSuccess;
    std::function<void()> oneFailure;
    // What CanGrantPurchases said in the previous frame; Update compares against it to spot the
    // change.
    bool couldGrant = false;
};

State& S() {
    // Never deleted, so it outlasts the destruction of other statics at exit and a late callback
    // still finds it.
    static State* state = new State();
    return *state;
}

// The price as the general number format writes it: 1.99, 2, 0.5.
std::string PriceText(float price) { return fmt::format("{}", price); }

}  // namespace

// ---- start ------------------------------------------------------------------------------

void IAPManager::Initialize() {
    IAPManager* manager = Instance();
    if (manager == nullptr) {
        engine::Debug::LogWarning("Can't find IAPManager: no products and no purchases");
        return;
    }
    manager->InitializeProducts();
}

void IAPManager::InitializeProducts() {
    // The table is built once per start. A retry has to clear this flag first, or the call ends
    // here.
    if (initialized) return;
    initialized = true;
    S().catalogue = _IAPSetting;
    ListProducts = _IAPSetting != nullptr ? _IAPSetting->GetProducts() : std::vector<const IProduct*>{};
    products.Clear();
    // Inactive products are left out, and of two with the same ProductID the first one wins.
    for (const IProduct* p : ListProducts)
        if (p->active && !products.ContainsKey(p->ProductID)) products.Set(p->ProductID, p);

    engine::PurchaseConfiguration configuration;
    // Products that aren't bought through the store stay in the table for lookups but are not
    // registered with it.
    for (const auto& [id, p] : products)
        if (p->purchaseType == InAppPurchase::PurchaseType::IAP)
            configuration.AddProduct(id, GetProductType(p->type),
                                     {{"GooglePlay", p->skuGoogle}, {"MacAppStore", p->skuApple}});

    // The table is already filled at this point, so lookups and catalogue prices work without a
    // store.
    if (Store == nullptr) {
        engine::Debug::LogWarning("Can't find the purchase store: store purchases are off");
        return;
    }
    S().store = Store;
    // The services answer later, when the store may have been dropped, so the callback holds it
    // weakly. The configuration is captured by copy because this function has returned by then.
    std::weak_ptr<engine::IPurchaseStore> store = Store;
    engine::OnlineServices::Initialize([store, configuration](bool ok, const std::string& message) {
        if (!ok) {
            engine::Debug::LogWarningFormat("The online services didn't start: {}", message);
            return;
        }
        auto started = store.lock();
        if (started == nullptr) return;
        started->Initialize(S().listener, configuration);
        // The sign-in starts after the store and nothing here waits for it; a failure is just
        // logged.
        engine::OnlineServices::SignInAnonymously([](bool signedIn, const std::string& why) {
            if (!signedIn) engine::Debug::LogWarningFormat("The anonymous sign-in failed: {}", why);
        });
    });
}

void IAPManager::OnInitialized(engine::IStoreController& controller) {
    // Only the first success counts; a later one leaves the stored controller as it is.
    if (initializedSuccess) return;
    // Ends the retry loop, which has nothing left to do once the store has answered.
    if (IAPManager* manager = Instance()) manager->StopRoutine(manager->InitAwaitdable);
    S().controller = &controller;
    initializedSuccess = true;
    engine::Debug::Log("IAP Initialize Success");
}

void IAPManager::OnInitializeFailed(engine::InitializationFailureReason, const std::string& message) {
    engine::Debug::LogWarning(message);
}

void IAPManager::OnInitializeFailed(engine::InitializationFailureReason reason) {
    engine::Debug::LogWarningFormat("IAP Initialize Failed: {}", engine::InitializationFailureReasonName(reason));
    // The running loop is stopped before a new one starts, so repeated failures don't leave
    // several retrying side by side.
    StopRoutine(InitAwaitdable);
    InitAwaitdable = StartRoutine(OnCheckInitialize());
}

engine::Routine IAPManager::OnCheckInitialize() {
    if (requestInitialized) co_return;
    while (!initializedSuccess) {
        // Without this, InitializeProducts would return at once and the retry would do nothing.
        // The wait below runs on real time, so a paused game keeps retrying.
        initialized = false;
        Initialize();
        co_await engine::WaitForSecondsRealtime(RETRY_SECONDS);
    }
    co_await engine::WaitForSecondsRealtime(RETRY_SECONDS);
    requestInitialized = true;
}

void IAPManager::CheckIAPInitialize() {
    if (initializedSuccess || !requestInitialized) return;
    initialized = false;
    Initialize();
}

// ---- products ---------------------------------------------------------------------------

const InAppPurchase::IProduct* IAPManager::GetProductData(std::string_view id) const {
    if (id.empty()) return nullptr;
    for (const auto& [key, p] : products)
        if (p->ProductID == id) return p;
    return nullptr;
}

const InAppPurchase::IProduct* IAPManager::GetProductDataFromSku(std::string_view id) const {
    // An empty id is refused before the search, since it would match a product that has no sku.
    if (id.empty()) return nullptr;
    for (const auto& [key, p] : products)
        if (p->sku() == id) return p;
    return nullptr;
}

std::optional<std::vector<const InAppPurchase::IProduct*>> IAPManager::GetListProductData(
    InAppPurchase::PackageType package) {
    // Nullopt means that the table has no products, an empty list that none belongs to the
    // package. Callers can tell "not ready" from "nothing to sell".
    if (products.Empty()) return std::nullopt;
    std::vector<const IProduct*> matching;
    for (const IProduct* p : ListProducts)
        if (p->packageType == package) matching.push_back(p);
    return matching;
}

engine::StoreProductType IAPManager::GetProductType(InAppPurchase::ProductType type) {
    switch (type) {
        case InAppPurchase::ProductType::Consumable: return engine::StoreProductType::Consumable;
        case InAppPurchase::ProductType::NonConsumable: return engine::StoreProductType::NonConsumable;
        default: return engine::StoreProductType::Subscription;
    }
}

// Prefers the store's localized text and falls back to the catalogue's number, which carries no
// currency. A price of 1.99 reads "1.99" before the store has started, for a free package, and
// when the store has no text for the product.
std::string IAPManager::GetPrice(const IProduct& data) {
    engine::IStoreController* controller = S().controller;
    if (controller == nullptr || data.packageType == InAppPurchase::PackageType::Free) return PriceText(data.price);
    for (const engine::StoreProduct& p : controller->GetProducts()) {
        // The sku is compared only when there is one; two empty skus would otherwise count as a
        // match and show another product's price.
        const bool same = p.Definition.Id == data.ProductID || (!data.sku().empty() && p.StoreSpecificId == data.sku());
        if (same && !p.LocalizedPriceString.empty()) return p.LocalizedPriceString;
    }
    return PriceText(data.price);
}

engine::IStoreController* IAPManager::GetController() { return S().controller; }

// ---- buying -----------------------------------------------------------------------------

void IAPManager::PurchaseProduct(const IProduct* product) {
    engine::IStoreController* controller = S().controller;
    if (!initializedSuccess || controller == nullptr || product == nullptr) return;
    const engine::StoreProduct* sold = controller->FindProduct(product->ProductID);
    // The product has to be known on both sides, in our table and at the store, under the same id.
    if (!products.ContainsKey(product->ProductID) || sold == nullptr || sold->Definition.Id != product->ProductID) {
        engine::Debug::LogErrorFormat("Can't find store product with id: {}",
                                      engine::Debug::Excerpt(product->ProductID));
        return;
    }
    try {
        // This only starts the purchase. Its outcome arrives through the listener, in
        // ProcessPurchase or OnPurchaseFailed, and an exception thrown here is logged without
        // reaching the caller.
        controller->InitiatePurchase(product->ProductID);
    } catch (const std::exception& e) { engine::Debug::LogWarningFormat("The purchase didn't start: {}", e.what()); }
}

void IAPManager::PurchaseProductID(const std::string& productId, std::function<void()> successCallback,
                                   std::function<void()> failCallback) {
    const IAPManager* manager = Instance();
    const IProduct* product = nullptr;
    if (manager != nullptr) {
        // The text may be a sku or a ProductID. The sku is tried first, so it wins if the same
        // text is one product's sku and another's ProductID.
        product = manager->GetProductDataFromSku(productId);
        if (product == nullptr) product = manager->GetProductData(productId);
    }
    if (product == nullptr) {
        engine::Debug::LogErrorFormat("Can't find product with id: {}", engine::Debug::Excerpt(productId));
        return;
    }
    PurchaseProductWithCallBack(product, std::move(successCallback), std::move(failCallback));
}

void IAPManager::PurchaseProductWithCallBack(const IProduct* product, std::function<void()> successCallback,
                                             std::function<void()> failCallback) {
    // Stored before the purchase starts, because the store may answer inside that call. There is
    // room for one pair: a new call replaces callbacks still waiting, and those never run.
    S().oneSuccess = std::move(successCallback);
    S().oneFailure = std::move(failCallback);
    PurchaseProduct(product);
}

// Either a listener of the completed event or a waiting success callback can hand over the goods.
// With neither, finishing a purchase would take the payment and give nothing.
bool IAPManager::CanGrantPurchases() {
    return OnInAppPurchaseCompleted.GetListenerCount() > 0 || static_cast<bool>(S().oneSuccess);
}

engine::PurchaseProcessingResult IAPManager::ProcessPurchase(const engine::PurchaseEvent& purchase) {
    if (!CanGrantPurchases()) {
        engine::Debug::Log("A paid purchase waits until the shop can grant it");
        return engine::PurchaseProcessingResult::Pending;
    }
    // Complete tells the store that the purchase is settled, so it is returned only after the
    // product was found and its listeners ran. An unknown id stays pending.
    return OnPurchaseSuccessful(purchase.PurchasedProduct.Definition.Id) ? engine::PurchaseProcessingResult::Complete
                                                                         : engine::PurchaseProcessingResult::Pending;
}

bool IAPManager::OnPurchaseSuccessful(const std::string& id) {
    if (id.empty()) return false;
    const IAPManager* manager = Instance();
    const IProduct* product = nullptr;
    if (manager != nullptr) {
        product = manager->GetProductDataFromSku(id);
        if (product == nullptr) product = manager->GetProductData(id);
    }
    if (product == nullptr) {
        engine::Debug::LogErrorFormat("Can't find product with id: {}", engine::Debug::Excerpt(id));
        return false;
    }
    // Both callbacks are taken out before anything is invoked. A listener may start another
    // purchase and store a new pair, which clearing afterwards would wipe out.
    std::function<void()> success = std::exchange(S().oneSuccess, nullptr);
    S().oneFailure = nullptr;
    // The general event goes first, then the one carrying the product, and the buyer's own
    // callback last.
    OnInAppPurchaseCompleted.Invoke();
    OnPurchaseProductCompleted.Invoke(*product);
    if (success) success();
    return true;
}

void IAPManager::OnPurchaseFailed(const engine::StoreProduct& product, engine::PurchaseFailureReason reason) {
    engine::Debug::LogWarningFormat("The purchase of {} failed: {}", engine::Debug::Excerpt(product.Definition.Id),
                                    engine::PurchaseFailureReasonName(reason));
    // Taken out first for the same reason as on success: a listener may already be storing
    // callbacks for a new attempt.
    std::function<void()> failure = std::exchange(S().oneFailure, nullptr);
    S().oneSuccess = nullptr;
    OnInAppPurchaseFailed.Invoke();
    if (failure) failure();
}

// ---- the component ----------------------------------------------------------------------

void IAPManager::Update() {
    // Purchases kept for want of a listener go out as soon as one listens (the shop opening).
    const bool canGrant = CanGrantPurchases();
    State& s = S();
    // Acts on the change from "can't grant" to "can", not on the state. With the shop closed in
    // frame 1 and listening from frame 2, the store is asked once, in frame 2; frame 3 finds
    // couldGrant true and does nothing.
    if (canGrant && !s.couldGrant && initializedSuccess && s.store != nullptr) s.store->ProcessPendingPurchases();
    s.couldGrant = canGrant;
}

void IAPManager::OnSingletonAwake() {
    PersistentSingleton<IAPManager>::OnSingletonAwake();
    // Paired with the removal in OnSingletonDestroy, so the dump section lasts as long as the
    // component.
    dumpSection = MonetizationDump::RegisterStore();
}

void IAPManager::OnSingletonDestroy() { dumpSection.Remove(); }

void IAPManager::ResetState() {
    State& s = S();
    // Drops the store, the controller, the waiting callbacks and the catalogue in one go. The
    // table and the list point into that catalogue, so they have to be emptied in the same call,
    // before anything reads them.
    s = State{};
    products.Clear();
    ListProducts.clear();
    initialized = false;
    initializedSuccess = false;
    requestInitialized = false;
    OnInAppPurchaseCompleted.RemoveAllListeners();
    OnInAppPurchaseFailed.RemoveAllListeners();
    OnPurchaseProductCompleted.RemoveAllListeners();
}

}  // namespace kuvo
