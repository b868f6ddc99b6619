/*
 * Sells a local catalogue through the store interface and keeps paid but unfinished purchases in
 * PlayerPrefs. Initialize matches the configured products to the catalogue, tells the listener,
 * then offers it the purchases left over from earlier. A purchase runs from InitiatePurchase,
 * through the panel if settings ask for it, to AnswerConfirmation, a delay and Settle, which saves
 * it as pending before Deliver hands it to the listener. `purchasing` holds the one purchase under
 * way, while `pending` holds those paid for and not yet completed.
 */
#include "engine/services/LocalStore.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/driver/PopupLayerRegistry.h"
#include "engine/services/ServicePanel.h"
#include "engine/services/ServiceSettings.h"
#include "engine/storage/PlayerPrefs.h"
#include "engine/ui/RectTransform.h"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>
#include <nlohmann/json.hpp>

namespace engine {

const char* PurchaseFailureReasonName(PurchaseFailureReason reason) {
    switch (reason) {
        case PurchaseFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
        case PurchaseFailureReason::ExistingPurchasePending: return "ExistingPurchasePending";
        case PurchaseFailureReason::ProductUnavailable: return "ProductUnavailable";
        case PurchaseFailureReason::PaymentDeclined: return "PaymentDeclined";
        case PurchaseFailureReason::UserCancelled: return "UserCancelled";
        case PurchaseFailureReason::Unknown: return "Unknown";
    }
    // Also covers a value outside the enum.
    return "Unknown";
}

const char* InitializationFailureReasonName(InitializationFailureReason reason) {
    switch (reason) {
        case InitializationFailureReason::PurchasingUnavailable: return "PurchasingUnavailable";
        case InitializationFailureReason::NoProductsAvailable: return "NoProductsAvailable";
        case InitializationFailureReason::AppNotKnown: return "AppNotKnown";
    }
    // This enum has no such member, so the name marks a value from outside it.
    return "Unknown";
}

LocalStoreSettings LocalStoreSettings::Read(const ContentJson& document, ContentReader& reader) {
    LocalStoreSettings s;
    if (!document.is_object()) {
        reader.AddProblem("the store settings are not an object");
        return s;
    }
    s.StoreName = reader.ReadString(document, "StoreName", s.StoreName);
    s.CurrencySymbol = reader.ReadString(document, "CurrencySymbol", s.CurrencySymbol);
    s.InitializeSucceeds = reader.ReadBool(document, "InitializeSucceeds", s.InitializeSucceeds);
    service_settings::ReadDelay(reader, document, "InitializeDelay", s.InitializeDelay);
    s.AskConfirmation = reader.ReadBool(document, "AskConfirmation", s.AskConfirmation);
    service_settings::ReadDelay(reader, document, "PurchaseDelay", s.PurchaseDelay);
    service_settings::ReadRate(reader, document, "FailureRate", s.FailureRate);
    service_settings::ReadRate(reader, document, "CancelRate", s.CancelRate);
    // FinishInitialize looks this name up in each product's StoreIds. An empty one is recorded as
    // a problem but still returned as it is.
    if (s.StoreName.empty()) reader.AddProblemAt("StoreName", "is empty");
    return s;
}

namespace {

// Zero, negative and NaN rates lose and rates from 1 up win without drawing a random number;
// between them, 0.25 wins about one time in four.
bool Roll(float rate) {
    if (!(rate > 0.0f)) return false;
    if (rate >= 1.0f) return true;
    return Random::Value() < rate;
}

}  // namespace

std::shared_ptr<LocalStore> LocalStore::Create(LocalStoreSettings settings, std::vector<LocalStoreItem> catalogue) {
    // The private constructor rules out make_shared. The store has to live in a shared_ptr, since
    // Later and the panel's buttons rely on weak_from_this.
    std::shared_ptr<LocalStore> store(new LocalStore(std::move(settings), std::move(catalogue)));
    std::weak_ptr<LocalStore> weak = store;
    // The store owns the registration, so a shared pointer in its callback would keep the store
    // alive for good.
    store->driverLayer = PopupLayerRegistry::Register(DRIVER_LAYER, [weak] {
        PopupLayerState state;
        if (auto s = weak.lock(); s && s->IsAskingConfirmation())
            state.Popups.push_back({PANEL_NAME, PopupPhase::Shown});
        return state;
    });
    return store;
}

LocalStore::LocalStore(LocalStoreSettings settings, std::vector<LocalStoreItem> catalogue)
    : settings(std::move(settings)), catalogue(std::move(catalogue)) {}

// Only the panel is taken down; a purchase still under way ends without a word to the listener.
LocalStore::~LocalStore() { ClosePanel(); }

// Two decimals with a point whatever the locale: "$" and 4.5 give "$4.50". An infinite or NaN
// price is shown as 0.00.
std::string LocalStore::FormatPrice(std::string_view currencySymbol, double price) {
    if (!std::isfinite(price)) price = 0.0;
    return fmt::format("{}{:.2f}", currencySymbol, price);
}

void LocalStore::Later(float seconds, std::function<void()> call) {
    // With no delay the call runs before Later returns, so a listener can hear the result of a
    // purchase while its own InitiatePurchase is still on the stack.
    if (!(seconds > 0.0f)) {
        call();
        return;
    }
    std::weak_ptr<LocalStore> self = weak_from_this();
    scheduler.After(seconds, [self, call = std::move(call)] {
        // The calls passed in capture a bare `this`, so they are skipped once the store is gone.
        if (self.lock()) call();
    });
}

// ---- start ------------------------------------------------------------------------------

void LocalStore::Initialize(std::weak_ptr<IStoreListener> newListener, const PurchaseConfiguration& newConfiguration) {
    listener = std::move(newListener);
    configuration = newConfiguration;
    // Stays false until FinishInitialize succeeds; a purchase asked for in between fails as
    // PurchasingUnavailable.
    initialized = false;
    LoadState();
    Later(settings.InitializeDelay, [this] { FinishInitialize(); });
}

// Builds the product list anew and reports one outcome. If the listener has gone, the store still
// gets ready but nobody is told.
void LocalStore::FinishInitialize() {
    std::shared_ptr<IStoreListener> heard = listener.lock();
    if (!settings.InitializeSucceeds) {
        if (heard)
            heard->OnInitializeFailed(InitializationFailureReason::PurchasingUnavailable,
                                      "the local store is switched off");
        return;
    }
    products.clear();
    for (const StoreProductDefinition& definition : configuration.Products) {
        StoreProduct product;
        product.Definition = definition;
        auto storeId = definition.StoreIds.find(settings.StoreName);
        // The id under this store's name wins, and a missing or empty one falls back to the
        // product's own. A product "coins" listed here as "coins_100" is looked up as "coins_100",
        // otherwise as "coins".
        product.StoreSpecificId =
            storeId != definition.StoreIds.end() && !storeId->second.empty() ? storeId->second : definition.Id;
        auto item = std::find_if(catalogue.begin(), catalogue.end(),
                                 [&](const LocalStoreItem& i) { return i.StoreId == product.StoreSpecificId; });
        if (item != catalogue.end()) {
            product.AvailableToPurchase = true;
            product.LocalizedPriceString = FormatPrice(settings.CurrencySymbol, item->Price);
            product.LocalizedTitle = item->Title;
        } else {
            // The product stays in the list, not available to purchase, so buying it later fails
            // as ProductUnavailable.
            Debug::LogWarningFormat("The local store doesn't sell {}", Debug::Excerpt(product.StoreSpecificId));
        }
        products.push_back(std::move(product));
    }
    const bool any =
        std::any_of(products.begin(), products.end(), [](const StoreProduct& p) { return p.AvailableToPurchase; });
    // One sellable product is enough to start; the store gives up only when the catalogue has none
    // of them.
    if (!any) {
        if (heard)
            heard->OnInitializeFailed(InitializationFailureReason::NoProductsAvailable,
                                      "the local store sells none of the products");
        return;
    }
    // Set before the listener is told, so it can buy from inside OnInitialized. The leftover
    // purchases follow, once the listener knows the products.
    initialized = true;
    if (heard) heard->OnInitialized(*this);
    ProcessPendingPurchases();
}

// ---- products ---------------------------------------------------------------------------

const StoreProduct* LocalStore::FindProduct(const std::string& id) const {
    if (id.empty()) return nullptr;
    for (const StoreProduct& p : products)
        if (p.Definition.Id == id || p.StoreSpecificId == id) return &p;
    return nullptr;
}

// A saved purchase may name a product the configuration no longer has; the stub still carries its
// id to the listener.
StoreProduct LocalStore::ProductOrStub(const std::string& productId) const {
    if (const StoreProduct* found = FindProduct(productId)) return *found;
    StoreProduct stub;
    stub.Definition.Id = productId;
    return stub;
}

// ---- buying -----------------------------------------------------------------------------

void LocalStore::InitiatePurchase(const std::string& productId) {
    // Each refusal reaches the listener through OnPurchaseFailed. The product is checked before
    // the purchase under way, so an unknown id asked for meanwhile is reported as
    // ProductUnavailable.
    if (!initialized) return Fail(productId, PurchaseFailureReason::PurchasingUnavailable);
    const StoreProduct* product = FindProduct(productId);
    if (product == nullptr || !product->AvailableToPurchase)
        return Fail(productId, PurchaseFailureReason::ProductUnavailable);
    if (purchasing) return Fail(productId, PurchaseFailureReason::ExistingPurchasePending);
    // Stores the product's own id even if the caller gave the store id, so the later steps and the
    // saved purchase use one form.
    purchasing = product->Definition.Id;
    if (settings.AskConfirmation) {
        BuildPanel(*product);
        return;
    }
    AnswerConfirmation(true);
}

// Called by the panel's buttons, or directly when no confirmation is asked. `purchasing` stays set
// through the delay after a yes, which keeps a second purchase out.
void LocalStore::AnswerConfirmation(bool buy) {
    if (!purchasing) return;
    ClosePanel();
    if (!buy) {
        // Emptied before the listener hears of it, so it can start another purchase from its
        // callback.
        const std::string id = *std::exchange(purchasing, std::nullopt);
        Fail(id, PurchaseFailureReason::UserCancelled);
        return;
    }
    Later(settings.PurchaseDelay, [this] { Settle(); });
}

void LocalStore::Settle() {
    if (!purchasing) return;
    const std::string id = *std::exchange(purchasing, std::nullopt);
    // The second roll is made only for purchases that pass the first. With a FailureRate of 0.2
    // and a CancelRate of 0.5, about 20% are declined, 40% cancelled and 40% go through.
    if (Roll(settings.FailureRate)) return Fail(id, PurchaseFailureReason::PaymentDeclined);
    if (Roll(settings.CancelRate)) return Fail(id, PurchaseFailureReason::UserCancelled);
    // Paid: on disk before anyone hears of it.
    LoadState();
    // The counter is saved along with the list, so numbering goes on after a restart: at 7 this
    // purchase is "local-7" and 8 is written.
    PendingPurchase purchase{fmt::format("local-{}", nextTransaction++), id};
    pending.push_back(purchase);
    WriteState();
    PlayerPrefs::Save();
    Deliver(purchase);
}

void LocalStore::Fail(const std::string& productId, PurchaseFailureReason reason) {
    if (std::shared_ptr<IStoreListener> heard = listener.lock())
        heard->OnPurchaseFailed(ProductOrStub(productId), reason);
}

// ---- pending purchases ------------------------------------------------------------------

std::vector<PendingPurchase> LocalStore::GetPendingPurchases() const {
    // The state is loaded on first use, which changes members, hence the cast. It lets this answer
    // even before Initialize.
    const_cast<LocalStore*>(this)->LoadState();
    return pending;
}

void LocalStore::ProcessPendingPurchases() {
    if (!initialized) return;
    LoadState();
    const std::vector<PendingPurchase> waiting = pending;  // a listener may buy or complete more meanwhile
    for (const PendingPurchase& purchase : waiting) {
        // Skips what was dealt with during the loop. If A and B wait and the listener calls this
        // again while handling A, the inner call delivers B; once B is completed, the outer loop
        // passes it over.
        const bool stillPending = std::any_of(pending.begin(), pending.end(), [&](const PendingPurchase& p) {
            return p.TransactionId == purchase.TransactionId;
        });
        if (stillPending) Deliver(purchase);
    }
}

// Hands one purchase to the listener and records its answer. `purchase` must not be an element of
// `pending`, since the erase below would leave the reference dangling.
void LocalStore::Deliver(const PendingPurchase& purchase) {
    std::shared_ptr<IStoreListener> heard = listener.lock();
    if (heard == nullptr) return;  // stays pending for the next listener
    // The removal goes into the open transaction first, so the grant's writes join it: the next
    // commit (the grant's own save, or ours below) carries both or a kill loses both.
    std::erase_if(pending, [&](const PendingPurchase& p) { return p.TransactionId == purchase.TransactionId; });
    // From here until the listener answers, GetPendingPurchases no longer lists this purchase.
    WriteState();
    const PurchaseProcessingResult result =
        heard->ProcessPurchase({ProductOrStub(purchase.ProductId), purchase.TransactionId});
    if (result == PurchaseProcessingResult::Pending) {
        // Keeps a transaction from being listed twice. It goes back at the end, so with A and B
        // pending, an A that is put off leaves B, A.
        const bool back = std::any_of(pending.begin(), pending.end(), [&](const PendingPurchase& p) {
            return p.TransactionId == purchase.TransactionId;
        });
        if (!back) pending.push_back(purchase);
        WriteState();
    }
    // Commits either answer: the removal of a completed purchase, or its return to the list.
    PlayerPrefs::Save();
}

void LocalStore::LoadState() {
    if (stateLoaded) return;
    // Set before the text is read, so an unreadable text is handled and logged once, not on each
    // call.
    stateLoaded = true;
    const std::string text = PlayerPrefs::GetString(PREFS_KEY);
    if (text.empty()) return;
    // The last argument turns exceptions off: malformed text gives a value that is not an object
    // and takes the unreadable path below.
    const auto json = nlohmann::json::parse(text, nullptr, false);
    bool readable = json.is_object();
    std::vector<PendingPurchase> read;
    int64_t next = 1;
    if (readable) {
        const auto n = json.find("NextTransaction");
        // A missing or non-integer counter starts at 1, and anything lower is raised to 1.
        if (n != json.end() && n->is_number_integer()) next = std::max<int64_t>(1, n->get<int64_t>());
        const auto list = json.find("Pending");
        if (list != json.end() && list->is_array()) {
            for (const auto& entry : *list) {
                if (!entry.is_object() || !entry.contains("TransactionId") || !entry.contains("ProductId") ||
                    !entry["TransactionId"].is_string() || !entry["ProductId"].is_string()) {
                    // One bad entry doesn't cost the others: of three with one lacking its
                    // ProductId, two are kept and the whole text is also set aside.
                    readable = false;
                    continue;
                }
                read.push_back({entry["TransactionId"].get<std::string>(), entry["ProductId"].get<std::string>()});
            }
        } else if (list != json.end()) {
            readable = false;
        }
    }
    if (!readable) {
        // Kept aside rather than dropped: it may name purchases someone paid for.
        Debug::LogError("Error: the local store's pending purchases can't all be read; the text is kept as " +
                        std::string(PREFS_KEY) + ".corrupt");
        PlayerPrefs::SetString(std::string(PREFS_KEY) + ".corrupt", text);
    }
    pending = std::move(read);
    nextTransaction = next;
}

// Puts the state into PlayerPrefs but doesn't commit it; callers follow up with PlayerPrefs::Save.
// The member names must match those LoadState looks for.
void LocalStore::WriteState() {
    nlohmann::ordered_json json;
    json["NextTransaction"] = nextTransaction;
    json["Pending"] = nlohmann::ordered_json::array();
    // The nested braces make an object, because each inner pair starts with a string.
    for (const PendingPurchase& p : pending)
        json["Pending"].push_back({{"TransactionId", p.TransactionId}, {"ProductId", p.ProductId}});
    PlayerPrefs::SetString(PREFS_KEY, json.dump());
}

// ---- the confirmation panel -------------------------------------------------------------

void LocalStore::BuildPanel(const StoreProduct& product) {
    // `panel` holds a single handle, so an earlier panel has to go before its handle is
    // overwritten.
    ClosePanel();
    GameObject& root = ServicePanel::Overlay(PANEL_NAME, ServicePanel::STORE_SORTING_ORDER);
    RectTransform& card = ServicePanel::Card(root.GetTransform(), {620.0f, 420.0f});
    ServicePanel::Label(card, "Title", "Confirm purchase", 40.0f, {0.0f, 140.0f}, ServicePanel::TEXT, true);
    ServicePanel::Label(card, "Product",
                        product.LocalizedTitle.empty() ? product.Definition.Id : product.LocalizedTitle, 30.0f,
                        {0.0f, 78.0f}, ServicePanel::TEXT);
    ServicePanel::Label(card, "Price", product.LocalizedPriceString, 60.0f, {0.0f, 6.0f}, ServicePanel::ACCENT, true);
    ServicePanel::Label(card, "Note", "Local test store: nothing is charged", 22.0f, {0.0f, -58.0f},
                        ServicePanel::MUTED);
    // Held weakly, so a click on a button that outlives the store does nothing.
    std::weak_ptr<LocalStore> self = weak_from_this();
    ServicePanel::MakeButton(card, "BtnCancel", "Cancel", {-140.0f, -140.0f}, {240.0f, 76.0f}, ServicePanel::NEUTRAL,
                             [self] {
                                 if (auto s = self.lock()) s->AnswerConfirmation(false);
                             });
    ServicePanel::MakeButton(card, "BtnBuy", "Buy", {140.0f, -140.0f}, {240.0f, 76.0f}, ServicePanel::ACCENT, [self] {
        if (auto s = self.lock()) s->AnswerConfirmation(true);
    });
    panel = Handle<GameObject>(&root);
}

// Also called with no panel open, by the destructor and by purchases that skip the confirmation,
// so an empty handle has to be accepted.
void LocalStore::ClosePanel() {
    if (GameObject* object = panel.Resolve()) Destroy(object);
    panel.Reset();
}

}  // namespace engine
