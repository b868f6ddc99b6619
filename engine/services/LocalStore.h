#pragma once
// The purchase store we ship: it runs on this machine and charges nothing. Its own catalogue
// (the products it sells, with titles and prices) is handed to it by the game; Initialize
// matches the game's configured products against it by the store id of StoreName. A purchase
// asks for confirmation in a panel (object "StorePanel/Card", buttons "BtnBuy" and "BtnCancel")
// and, once bought, succeeds, is declined or is abandoned by authored rates after an authored
// delay (content/local_store.json), so tests reach every branch.
//
// A paid purchase is written to the preference store (key LOCAL_STORE, committed) before the
// listener hears of it, and stays there until the listener completes it. Its removal is written
// in the same open transaction as the listener's grant, so whichever commit comes first carries
// both: a process killed at any moment leaves the purchase either granted and gone, or not
// granted and pending, and a pending one is handed over again on the next start. Never lost,
// never granted twice.
//
// While the confirmation is up the play driver sees a popup layer "LocalStore" showing "StorePanel".
#include "engine/content/ContentReader.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "engine/driver/DriverRegistration.h"
#include "engine/services/PurchaseStore.h"
#include "engine/services/ServiceScheduler.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class GameObject;

// One product of the store's own catalogue.
struct LocalStoreItem {
    std::string StoreId;
    std::string Title;
    double Price = 0.0;
};

struct LocalStoreSettings {
    std::string StoreName = "GooglePlay";  // which of a product's store ids this store answers to
    std::string CurrencySymbol = "$";
    bool InitializeSucceeds = true;
    float InitializeDelay = 0.0f;  // seconds, >= 0; 0: at once, inside Initialize
    bool AskConfirmation = true;   // false: a purchase is bought as if Buy were pressed
    float PurchaseDelay = 0.5f;    // seconds from Buy to the outcome, >= 0; 0: at once
    float FailureRate = 0.0f;      // [0, 1]: share of purchases the payment declines
    float CancelRate = 0.0f;       // [0, 1]: share of the others abandoned at payment

    // Members by these names; each missing one keeps its default. A value out of its range is a
    // problem (recorded on the reader) and keeps the default.
    static LocalStoreSettings Read(const ContentJson& document, ContentReader& reader);
};

class LocalStore final : public IPurchaseStore,
                         public IStoreController,
                         public std::enable_shared_from_this<LocalStore> {
public:
    static constexpr std::string_view PREFS_KEY = "LOCAL_STORE";
    static constexpr const char* PANEL_NAME = "StorePanel";
    static constexpr const char* DRIVER_LAYER = "LocalStore";

    static std::shared_ptr<LocalStore> Create(LocalStoreSettings settings, std::vector<LocalStoreItem> catalogue);
    ~LocalStore() override;

    // IPurchaseStore
    void Initialize(std::weak_ptr<IStoreListener> listener, const PurchaseConfiguration& configuration) override;
    bool IsInitialized() const override { return initialized; }
    IStoreController* GetController() override { return initialized ? this : nullptr; }
    std::vector<PendingPurchase> GetPendingPurchases() const override;
    void ProcessPendingPurchases() override;

    // IStoreController
    const std::vector<StoreProduct>& GetProducts() const override { return products; }
    const StoreProduct* FindProduct(const std::string& id) const override;
    void InitiatePurchase(const std::string& productId) override;

    const LocalStoreSettings& GetSettings() const { return settings; }
    void SetSettings(const LocalStoreSettings& value) { settings = value; }
    // The product being bought (asking for confirmation or paying), if any.
    std::optional<std::string> GetPurchasingProductId() const { return purchasing; }
    bool IsAskingConfirmation() const { return panel.Resolve() != nullptr; }
    // What the Buy (true) and Cancel (false) buttons do.
    void AnswerConfirmation(bool buy);

    // "$1.99": the symbol and the price with two decimals.
    static std::string FormatPrice(std::string_view currencySymbol, double price);

private:
    explicit LocalStore(LocalStoreSettings settings, std::vector<LocalStoreItem> catalogue);
    void Later(float seconds, std::function<void()> call);
    void FinishInitialize();
    void Settle();
    void Fail(const std::string& productId, PurchaseFailureReason reason);
    void Deliver(const PendingPurchase& purchase);
    StoreProduct ProductOrStub(const std::string& productId) const;
    void BuildPanel(const StoreProduct& product);
    void ClosePanel();
    // The pending purchases as stored; read once, at the first need.
    void LoadState();
    void WriteState();

    LocalStoreSettings settings;
    std::vector<LocalStoreItem> catalogue;
    PurchaseConfiguration configuration;
    std::weak_ptr<IStoreListener> listener;
    std::vector<StoreProduct> products;
    ServiceScheduler scheduler;
    bool initialized = false;
    bool stateLoaded = false;
    int64_t nextTransaction = 1;
    std::vector<PendingPurchase> pending;
    std::optional<std::string> purchasing;
    Handle<GameObject> panel;
    DriverRegistration driverLayer;
};

}  // namespace engine
