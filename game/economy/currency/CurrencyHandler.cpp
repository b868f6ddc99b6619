#include "game/economy/currency/CurrencyHandler.h"

#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "game/core/DBMapping.h"
#include "game/core/GameConfig.h"
#include "game/core/db/DBStore.h"
#include "game/core/events/EventDispatcher.h"
#include "game/core/records/InventoryDB.h"
#include "game/core/save/RecordMath.h"
#include "game/missions/MissionProgressHandler.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <optional>

namespace kuvo {

namespace {

using SaveLoadSystem::SaturatingAdd;
using SaveLoadSystem::SaturatingSub;

std::optional<EventId> EventOf(CurrencyItemType type) {
    switch (type) {
        case CurrencyItemType::Star: return EventId::CurrencyStar;
        case CurrencyItemType::Energy: return EventId::CurrencyEnergy;
        case CurrencyItemType::Gem: return EventId::CurrencyGem;
        default: return std::nullopt;  // tokens have no chip, so nothing listens for them
    }
}

// The entry of a currency in the running store's inventory, created when missing. Null when
// there is no store (logged) or its catalogue can't make the entry (logged by the lookup).
CurrencyItemDB* FindCurrency(CurrencyItemType type, std::string_view what) {
    DBStore* store = DBStore::Current();
    if (store == nullptr) {
        engine::Debug::LogErrorFormat("Can't find DBController for {}", what);
        return nullptr;
    }
    return store->INVENTORY().GetCurrency(type);
}

void SaveInventory() {
    if (DBStore* store = DBStore::Current()) store->INVENTORY().Save();
}

void Announce(CurrencyItemType type) {
    if (const auto id = EventOf(type)) EventDispatcher::Push(*id);
}

void CheckEnergyAfterChange(CurrencyItemType type, int balance) {
    if (type != CurrencyItemType::Energy) return;
    if (CurrencyHandler* handler = CurrencyHandler::Instance()) handler->CheckEnergyOnline(balance);
}

// Seconds from `from` to `to` (ticks), without wrapping for stamps far outside the calendar.
double SecondsBetween(int64_t from, int64_t to) {
    int64_t diff = 0;
    if (__builtin_sub_overflow(to, from, &diff))
        diff = to > from ? std::numeric_limits<int64_t>::max() : std::numeric_limits<int64_t>::min();
    return static_cast<double>(diff) / static_cast<double>(engine::Clock::TICKS_PER_SECOND);
}

}  // namespace

CurrencyHandler& CurrencyHandler::CreateIn(engine::Scene& scene) {
    return scene.CreateGameObject("CurrencyHandler").AddComponent<CurrencyHandler>();
}

int CurrencyHandler::TotalGem() { return DBMapping::TotalGem(); }
int CurrencyHandler::TotalEnergy() { return DBMapping::TotalEnergy(); }
int CurrencyHandler::TotalStar() { return DBMapping::TotalStar(); }

void CurrencyHandler::AddCurrency(CurrencyItemType itemType, int Amount) {
    CurrencyItemDB* entry = FindCurrency(itemType, "a currency grant");
    if (entry == nullptr) return;
    entry->Amount = SaturatingAdd(entry->Amount, Amount);
    const int balance = entry->Amount;
    SaveInventory();
    MissionProgressHandler::AddCollected(itemType, Amount);
    Announce(itemType);
    CheckEnergyAfterChange(itemType, balance);
}

bool CurrencyHandler::SpendCurrency(CurrencyItemType itemType, int Amount) {
    CurrencyItemDB* entry = FindCurrency(itemType, "spending currency");
    if (entry == nullptr || entry->Amount < Amount) return false;
    entry->Amount = std::max(0, SaturatingSub(entry->Amount, Amount));
    const int balance = entry->Amount;
    SaveInventory();
    MissionProgressHandler::AddUsed(itemType, Amount);
    Announce(itemType);
    CheckEnergyAfterChange(itemType, balance);
    return true;
}

void CurrencyHandler::AddTempCurrency(CurrencyItemType currencyItemType, int Amount) {
    AddCurrency(currencyItemType, Amount);
    switch (currencyItemType) {
        case CurrencyItemType::Star: TempStarReceived = Amount; break;
        case CurrencyItemType::Gem: TempGemReceived = Amount; break;
        case CurrencyItemType::Energy: TempEnergyReceived = Amount; break;
        default: break;
    }
}

// ---- Energy refill ------------------------------------------------------------------------

CurrencyItemDB* CurrencyHandler::FindEnergy() {
    DBStore* store = DBStore::Current();
    return store != nullptr ? store->INVENTORY().GetCurrency(CurrencyItemType::Energy) : nullptr;
}

void CurrencyHandler::Start() {
    if (IsDuplicate()) return;
    StartRoutine(StartUpRoutine());
}

engine::Routine CurrencyHandler::StartUpRoutine() {
    // The data store loads everything when it wakes; a handler made before it waits for it.
    co_await engine::WaitUntil([] { return DBStore::Current() != nullptr; });
    CheckEnergyOffline();
    CheckEnergyOnline(TotalEnergy());
}

void CurrencyHandler::CheckEnergyOffline() {
    CurrencyItemDB* energy = FindEnergy();
    if (energy == nullptr || energy->Amount >= GameConfig::MAX_ENERGY) return;

    constexpr double STEP = GameConfig::TIME_NEXT_ENERGY;
    const int64_t now = engine::Clock::UtcNowTicks();
    const double elapsed = SecondsBetween(energy->LastRecoveryTick, now);  // negative when the clock went back
    double points = std::trunc(elapsed / STEP);
    float remaining = energy->ElapsedRecoveryTime - static_cast<float>(std::fmod(elapsed, STEP));
    if (remaining <= 0.0f) {
        points += 1.0;
        remaining = GameConfig::TIME_NEXT_ENERGY;  // what was left beyond zero is dropped
    }
    // A clock set back never takes energy away, and a wait it lengthens stays within one step;
    // a stamp that was never written (0) or lies centuries away gives at most a full refill
    // instead of overflowing the balance.
    points = std::clamp(points, 0.0, static_cast<double>(GameConfig::MAX_ENERGY));
    remaining = std::min(remaining, GameConfig::TIME_NEXT_ENERGY);

    energy->ElapsedRecoveryTime = remaining;
    energy->Amount = std::clamp(SaturatingAdd(energy->Amount, static_cast<int>(points)), 0, GameConfig::MAX_ENERGY);
    energy->LastRecoveryTick = now;
    SaveInventory();
}

void CurrencyHandler::CheckEnergyOnline(int curEnergy) {
    if (curEnergy < GameConfig::MAX_ENERGY)
        RunRoutineCountdown();
    else
        StopRoutineCountdown();
}

void CurrencyHandler::RunRoutineCountdown() {
    StopRoutineCountdown();
    if (!IsActiveAndEnabled()) return;
    countdown = StartRoutine(CountdownRoutine());
}

void CurrencyHandler::StopRoutineCountdown() {
    StopRoutine(countdown);
    countdown = {};
}

bool CurrencyHandler::IsCountdownRunning() const { return IsRoutineRunning(countdown); }

engine::Routine CurrencyHandler::CountdownRoutine() {
    while (true) {
        co_await engine::WaitForSeconds(1.0f);
        CurrencyItemDB* energy = FindEnergy();
        if (energy == nullptr) co_return;
        energy->ElapsedRecoveryTime -= 1.0f;
        energy->LastRecoveryTick = engine::Clock::UtcNowTicks();
        const bool refilled = energy->ElapsedRecoveryTime <= 0.0f;
        if (refilled) {
            energy->Amount = SaturatingAdd(energy->Amount, 1);
            energy->ElapsedRecoveryTime = GameConfig::TIME_NEXT_ENERGY;
        }
        const int balance = energy->Amount;
        SaveInventory();
        // A refilled point is not "collected": missions hear nothing, only the chips.
        if (refilled) EventDispatcher::Push(EventId::CurrencyEnergy);
        if (balance >= GameConfig::MAX_ENERGY) co_return;
    }
}

}  // namespace kuvo
