/*
 * Keeps the player's booster slots, owned boosters and chosen boosters, and writes the record
 * after most changes. A process-wide debug flag overrides what the slot and owned-amount reads
 * answer, without altering the stored values.
 */
#include "game/core/save/BoosterDB.h"

#include "game/core/save/DataName.h"
#include "game/core/save/SaveLoadManager.h"

#include <algorithm>

namespace kuvo::SaveLoadSystem {

namespace {
// Empty until a source is set; it is tested before each call because calling an empty
// std::function throws.
std::function<bool()> debugBoosterSource;
}  // namespace

void BoosterDB::SetDebugBoosterSource(std::function<bool()> source) { debugBoosterSource = std::move(source); }

bool BoosterDB::IsDebugBooster() { return debugBoosterSource && debugBoosterSource(); }

int BoosterDB::SlotUnlock() const { return IsDebugBooster() ? MAX_SLOTS : BoosterSlotUnlock; }

void BoosterDB::SetSlotUnlock(int value) { BoosterSlotUnlock = std::max(BoosterSlotUnlock, value); }

void BoosterDB::UnlockBoosterSlot(int index) {
    // With 2 slots open, index 1 leaves 2 and index 3 gives 3.
    BoosterSlotUnlock = std::max(BoosterSlotUnlock, index);
    Save();
}

void BoosterDB::UnlockBooster(BoosterItemType type) {
    ListBoosterData.emplace_back(type, 0);
    Save();
}

std::optional<BoosterData> BoosterDB::GetUseBoosterData(BoosterItemType type) const {
    if (IsDebugBooster()) return BoosterData(type, DEBUG_OPTION_AMOUNT);
    auto it = std::find_if(ListBoosterData.begin(), ListBoosterData.end(),
                           [type](const BoosterData& b) { return b.boosterType == type; });
    if (it == ListBoosterData.end()) return std::nullopt;
    return *it;
}

BoosterData BoosterDB::AddGetSelectBooster(BoosterItemType type) {
    // The caller gets this copy with amount 1 even when the list already holds the type with
    // another amount; that stored entry stays as it was.
    const BoosterData entry(type, 1);
    const bool present = std::any_of(ListUseBoosterData.begin(), ListUseBoosterData.end(),
                                     [type](const BoosterData& b) { return b.boosterType == type; });
    if (!present) ListUseBoosterData.push_back(entry);
    return entry;
}

void BoosterDB::SetUseBoosterData(std::vector<BoosterData> list) {
    ListUseBoosterData = std::move(list);
    Save();
}

void BoosterDB::SetInventoryBoosterData(std::vector<BoosterData> list) {
    ListBoosterData = std::move(list);
    Save();
}

std::vector<BoosterData>& BoosterDB::GetListUseBoosterData() {
    // Zero entries are removed before the live list is handed out, so this getter changes the
    // record.
    std::erase_if(ListUseBoosterData, [](const BoosterData& b) { return b.Amount == 0; });
    return ListUseBoosterData;
}

std::vector<BoosterData> BoosterDB::GetDebugBoosterDatas() {
    std::vector<BoosterData> list;
    // Steps through the numeric enum values, both ends included, so the list follows the
    // enumerators' order.
    for (int t = static_cast<int>(BoosterItemType::Speeberry); t <= static_cast<int>(BoosterItemType::Wooway); ++t)
        list.emplace_back(static_cast<BoosterItemType>(t), DEBUG_STOCK_AMOUNT);
    return list;
}

bool BoosterDB::Save() const { return SaveLoadManager::SaveData(DataName::BOOSTER_DB, *this); }

}  // namespace kuvo::SaveLoadSystem
