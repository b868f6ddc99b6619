/*
 * Plugs the currency code into two layers: the data facade receives the function that carries out
 * its grants, and the state dump receives two section writers. Each writer fills the Json value
 * passed to it from live state, so nothing is cached between dumps. Balances come from the running
 * data store, while countdown state comes from the handler and manager instances, and either of
 * those may be absent.
 */
#include "game/economy/currency/EconomyRegistration.h"

#include "engine/core/Clock.h"
#include "engine/driver/StateDump.h"
#include "game/core/DBMapping.h"
#include "game/core/db/DBStore.h"
#include "game/core/records/InventoryDB.h"
#include "game/core/save/DataManager.h"
#include "game/economy/currency/CurrencyHandler.h"
#include "game/economy/currency/GameFeatureManager.h"

#include <fmt/format.h>

namespace kuvo {

namespace {

using Json = engine::StateDump::Json;

// Fields are zero-padded to a fixed width, so month 3 prints as 03; anything finer than a second
// is dropped.
std::string UtcText(int64_t ticks) {
    const engine::DateTime t = engine::Clock::ToDateTime(ticks);
    return fmt::format("{:04}-{:02}-{:02}T{:02}:{:02}:{:02}Z", t.Year, t.Month, t.Day, t.Hour, t.Minute, t.Second);
}

void WriteCurrencies(Json& out) {
    DBStore* store = DBStore::Current();
    if (store == nullptr) {
        out = nullptr;
        return;
    }
    InventoryDB& inventory = store->INVENTORY();
    auto amount = [&inventory](CurrencyItemType type) {
        const CurrencyItemDB* entry = inventory.GetCurrency(type);
        // A currency whose entry the lookup can't supply is shown as 0.
        return entry != nullptr ? entry->Amount : 0;
    };
    out["star"] = amount(CurrencyItemType::Star);
    out["gem"] = amount(CurrencyItemType::Gem);
    out["token"] = amount(CurrencyItemType::Token);
    Json energy;
    if (const CurrencyItemDB* entry = inventory.GetCurrency(CurrencyItemType::Energy)) {
        energy["amount"] = entry->Amount;
        energy["secondsToNext"] = entry->ElapsedRecoveryTime;
        energy["refillStamp"] = entry->LastRecoveryTick;
        energy["refillStampUtc"] = UtcText(entry->LastRecoveryTick);
    }
    const CurrencyHandler* handler = CurrencyHandler::Instance();
    // Written outside the entry check, so without an energy entry the object still holds this one
    // key, false when no handler exists.
    energy["refilling"] = handler != nullptr && handler->IsCountdownRunning();
    out["energy"] = std::move(energy);
}

void WriteUnlimitedEnergy(Json& out) {
    const GameFeatureManager* manager = GameFeatureManager::Instance();
    const EnergyTimerFeature* timer = manager != nullptr ? manager->FindEnergyTimer() : nullptr;
    out["running"] = GameFeatureManager::IsEnergyTimerRunning();
    const auto& end = SaveLoadSystem::DataManager::gameDB.InfiniteTimerDate;
    // A stored but empty text counts as no end time and gives null, just like an absent one.
    out["endTime"] = end && !end->empty() ? Json(*end) : Json();
    out["secondsLeft"] = timer != nullptr ? timer->TimeLeft() : 0.0f;
}

}  // namespace

void RegisterEconomy() {
    // The function is static, so grants work through this pointer even while no handler exists.
    DBMapping::SetTempCurrencyHandler(&CurrencyHandler::AddTempCurrency);
    // Kept for the whole program: the registries outlive static objects.
    static engine::DriverRegistration currencies;
    static engine::DriverRegistration unlimited;
    currencies = engine::StateDump::AddSection("currencies", WriteCurrencies);
    unlimited = engine::StateDump::AddSection("unlimitedEnergy", WriteUnlimitedEnergy);
}

}  // namespace kuvo
