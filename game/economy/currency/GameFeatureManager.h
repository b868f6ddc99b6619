#pragma once
// Periods of unlimited energy bought in the shop: while one runs, starting a level costs no
// energy. The end time is kept in the game record, so a period survives restarts; the countdown
// itself (EnergyTimerFeature) is ticked here every frame in scaled game time.
//
// One manager lives for the whole run, so a running period survives the moves between the home
// and the game scene. It is made on first use when no scene built one (GetOrCreate), and a scene
// builder may make it up front (CreateIn).
//
// Purchases reach it through the store's completion event, which sits in a layer above this
// one: the store side installs SetPurchaseEvents, and the manager listens while it is enabled.
#include "engine/core/SingletonBehaviour.h"
#include "engine/core/Subscription.h"
#include "game/core/types/CurrencyItemType.h"
#include "game/economy/currency/EnergyTimerFeature.h"

#include <functional>
#include <memory>
#include <vector>

namespace kuvo {

// What a completed purchase says about unlimited energy, read off the product by the store side.
struct PurchasedProduct {
    CurrencyItemType CurrencyType = CurrencyItemType::None;  // the product's GetCurrencyType
    bool IsTimeLimit = false;                                // its packageEventType is TimeLimit
    float TimeLimit = 0.0f;                                  // its GetTimeLimit, seconds
    bool IsPackage = false;                                  // its packageType is Package
    std::vector<int> TimeEnergyAmounts;  // the amount (seconds) of each TimeEnergy content line, in order
};

class GameFeatureManager final : public engine::PersistentSingleton<GameFeatureManager> {
public:
    // The manager's own object in `scene` (it then moves to the persistent root).
    static GameFeatureManager& CreateIn(engine::Scene& scene);
    // The manager, made on the active scene when there is none yet; null (logged) with no scene.
    static GameFeatureManager* GetOrCreate();

    // True while the unlimited-energy countdown runs.
    static bool IsEnergyTimerRunning();
    // Restores a period whose stored end is still ahead, for the remaining whole seconds. Called
    // once at the end of start-up.
    static void InitializedGameFeatures();
    // Clears the stored end (not saved: the game record's next save keeps it cleared).
    static void OnEndEnergyTimer();

    // Starts a period of `time` seconds, or adds them to the running one (no message then).
    void AddEnergyTimerFearure(float time);
    // Moves the stored end `time` seconds later (from now when none is ahead) and saves.
    void SaveInfiniteEnergyTimer(float time);
    // A completed purchase: an energy product with a time limit, or a package's TimeEnergy lines,
    // start or extend the period and its stored end. Null: nothing.
    void OnPurchaseCompleted(const PurchasedProduct* product);

    // The running period's countdown; null until the first period.
    const EnergyTimerFeature* FindEnergyTimer() const { return energyTimeManager.get(); }

    // How the manager subscribes to completed purchases: given its listener, the store side
    // returns the subscription. Empty: the manager hears no purchases.
    using PurchaseListener = std::function<void(const PurchasedProduct&)>;
    using PurchaseEvents = std::function<engine::Subscription(PurchaseListener)>;
    static void SetPurchaseEvents(PurchaseEvents subscribe);

    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

private:
    std::unique_ptr<EnergyTimerFeature> energyTimeManager;
    engine::Subscription purchaseCompleted;
    static inline PurchaseEvents purchaseEvents;
};

}  // namespace kuvo
