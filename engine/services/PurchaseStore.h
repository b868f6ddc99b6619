#pragma once
// Our own purchase-store interface, in the shape of a platform's in-app purchase service: the
// game hands it the products it sells (its own id, a product type and an id per store) with a
// listener; the store answers with the products it knows, their prices as the player should
// see them, and the outcome of every purchase. A paid purchase is handed to the listener's
// ProcessPurchase; one the listener answers Pending stays with the store, which hands it over
// again (on the next start, or when asked) until a listener completes it.
// Everything is called and raised on the main thread.
//
// LocalStore (LocalStore.h) is the one we ship.
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace engine {

enum class StoreProductType { Consumable, NonConsumable, Subscription };

struct StoreProductDefinition {
    std::string Id;  // the game's id of the product
    StoreProductType Type = StoreProductType::Consumable;
    std::map<std::string, std::string> StoreIds;  // store name ("GooglePlay", "MacAppStore") to its id there
};

struct StoreProduct {
    StoreProductDefinition Definition;
    std::string StoreSpecificId;       // the id in the store in use
    std::string LocalizedPriceString;  // as the player sees it ("$1.99")
    std::string LocalizedTitle;
    bool AvailableToPurchase = false;
};

class PurchaseConfiguration {
public:
    void AddProduct(std::string id, StoreProductType type, std::map<std::string, std::string> storeIds) {
        Products.push_back({std::move(id), type, std::move(storeIds)});
    }
    std::vector<StoreProductDefinition> Products;
};

enum class PurchaseProcessingResult { Complete, Pending };

enum class PurchaseFailureReason {
    PurchasingUnavailable,
    ExistingPurchasePending,
    ProductUnavailable,
    PaymentDeclined,
    UserCancelled,
    Unknown
};
const char* PurchaseFailureReasonName(PurchaseFailureReason reason);

enum class InitializationFailureReason { PurchasingUnavailable, NoProductsAvailable, AppNotKnown };
const char* InitializationFailureReasonName(InitializationFailureReason reason);

struct PurchaseEvent {
    StoreProduct PurchasedProduct;
    std::string TransactionId;
};

class IStoreController {
public:
    virtual ~IStoreController() = default;
    // The configured products the store knows, in the configuration's order.
    virtual const std::vector<StoreProduct>& GetProducts() const = 0;
    // By the game's id or the store's id; null when none matches.
    virtual const StoreProduct* FindProduct(const std::string& id) const = 0;
    // Starts buying the product of that game id. The outcome arrives through the listener.
    virtual void InitiatePurchase(const std::string& productId) = 0;
};

class IStoreListener {
public:
    virtual ~IStoreListener() = default;
    virtual void OnInitialized(IStoreController& controller) = 0;
    virtual void OnInitializeFailed(InitializationFailureReason reason, const std::string& message) = 0;
    // A paid purchase: Complete once it was granted, Pending to keep it for later.
    virtual PurchaseProcessingResult ProcessPurchase(const PurchaseEvent& purchase) = 0;
    virtual void OnPurchaseFailed(const StoreProduct& product, PurchaseFailureReason reason) = 0;
};

struct PendingPurchase {
    std::string TransactionId;
    std::string ProductId;
};

class IPurchaseStore {
public:
    virtual ~IPurchaseStore() = default;
    // Starts the store. The listener is held weakly: one that has gone hears nothing. Paid
    // purchases left pending are handed to it again once it is initialised.
    virtual void Initialize(std::weak_ptr<IStoreListener> listener, const PurchaseConfiguration& configuration) = 0;
    virtual bool IsInitialized() const = 0;
    // Null until the store is initialised.
    virtual IStoreController* GetController() = 0;
    // Paid purchases no listener has completed yet.
    virtual std::vector<PendingPurchase> GetPendingPurchases() const = 0;
    // Hands every pending purchase to the listener again (an initialised store only).
    virtual void ProcessPendingPurchases() = 0;
};

}  // namespace engine
