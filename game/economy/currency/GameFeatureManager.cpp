/*
 * Keeps the unlimited-energy countdown and its stored end in step. OnPurchaseCompleted feeds each
 * purchased amount both to the EnergyTimerFeature that counts down and to the game record that
 * outlives the run. At start-up InitializedGameFeatures goes the other way, from the record to the
 * countdown. When the countdown ends, its callback clears the record. SetPurchaseEvents and
 * OnEnable may come in either order: whichever runs second makes the subscription.
 */
#include "game/economy/currency/GameFeatureManager.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/core/save/DataManager.h"
#include "game/core/utility/TimeUtils.h"

namespace kuvo {

namespace {
SaveLoadSystem::GameDB& Record() { return SaveLoadSystem::DataManager::gameDB; }
}  // namespace

GameFeatureManager& GameFeatureManager::CreateIn(engine::Scene& scene) {
    return scene.CreateGameObject("GameFeatureManager").AddComponent<GameFeatureManager>();
}

GameFeatureManager* GameFeatureManager::GetOrCreate() {
    if (GameFeatureManager* existing = Instance()) return existing;
    engine::Scene* scene = engine::SceneManager::GetActiveScene();
    if (scene == nullptr) {
        engine::Debug::LogWarning("Can't create GameFeatureManager: no active scene");
        return nullptr;
    }
    return &CreateIn(*scene);
}

bool GameFeatureManager::IsEnergyTimerRunning() {
    const GameFeatureManager* manager = Instance();
    return manager != nullptr && manager->energyTimeManager && manager->energyTimeManager->IsRunning();
}

void GameFeatureManager::InitializedGameFeatures() {
    if (!Record().HasInfiniteEnergyTimer()) return;
    // Only the countdown is started here: calling SaveInfiniteEnergyTimer as well would push the
    // stored end out by the remaining time at each start. With an end 90 seconds ahead the
    // countdown gets 90 and the record stays as it is.
    const int seconds = TimeUtils::ToSecondsFromNow(Record().GetInfiniteEnergyTimer());
    if (seconds <= 0) return;
    if (GameFeatureManager* manager = GetOrCreate()) manager->AddEnergyTimerFearure(static_cast<float>(seconds));
}

void GameFeatureManager::OnEndEnergyTimer() { Record().RemoveInfiniteEnergyTimer(); }

void GameFeatureManager::AddEnergyTimerFearure(float time) {
    // A running countdown is only lengthened; OnInitialize is for one that is new or has run out,
    // so the same object serves period after period.
    if (energyTimeManager && energyTimeManager->IsRunning()) {
        energyTimeManager->AddMoreEnergyTime(time);
        return;
    }
    if (!energyTimeManager) energyTimeManager = std::make_unique<EnergyTimerFeature>(time, *this);
    energyTimeManager->OnInitialize(time);
    if (!energyTimeManager->OnEndEnergyTimer)
        energyTimeManager->OnEndEnergyTimer = &GameFeatureManager::OnEndEnergyTimer;
}

void GameFeatureManager::SaveInfiniteEnergyTimer(float time) { Record().SaveInfiniteEnergyTimer(time); }

void GameFeatureManager::OnPurchaseCompleted(const PurchasedProduct* product) {
    if (product == nullptr) return;
    if (product->CurrencyType == CurrencyItemType::Energy && product->IsTimeLimit) {
        AddEnergyTimerFearure(product->TimeLimit);
        SaveInfiniteEnergyTimer(product->TimeLimit);
    }
    if (!product->IsPackage) return;
    // Amounts add up: with no period running, 900 and 1800 start one of 900 seconds and then
    // lengthen it by 1800, and the stored end moves 2700 seconds.
    for (int seconds : product->TimeEnergyAmounts) {
        SaveInfiniteEnergyTimer(static_cast<float>(seconds));
        AddEnergyTimerFearure(static_cast<float>(seconds));
    }
}

void GameFeatureManager::SetPurchaseEvents(PurchaseEvents subscribe) {
    purchaseEvents = std::move(subscribe);
    // A manager already listening moves over to the new source.
    if (GameFeatureManager* manager = Instance(); manager != nullptr && manager->IsActiveAndEnabled()) {
        manager->purchaseCompleted.Remove();
        if (purchaseEvents)
            manager->purchaseCompleted =
                purchaseEvents([manager](const PurchasedProduct& product) { manager->OnPurchaseCompleted(&product); });
    }
}

void GameFeatureManager::OnEnable() {
    // A duplicate stays unsubscribed, since a second listener would count one purchase twice.
    if (IsDuplicate() || !purchaseEvents) return;
    purchaseCompleted = purchaseEvents([this](const PurchasedProduct& product) { OnPurchaseCompleted(&product); });
}

void GameFeatureManager::Update() {
    if (energyTimeManager) energyTimeManager->Update();
}

void GameFeatureManager::OnDisable() {
    purchaseCompleted.Remove();
    if (energyTimeManager) energyTimeManager->OnEndEnergyTimer = nullptr;
}

}  // namespace kuvo
