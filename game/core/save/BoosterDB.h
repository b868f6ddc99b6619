#pragma once
// The booster record ("BOOSTER_DB"): unlocked pre-level booster slots, a copy of the owned
// booster amounts, and the boosters chosen for the next level.
#include "game/core/save/ISaveable.h"
#include "game/core/types/BoosterItemType.h"

#include <functional>
#include <optional>
#include <vector>

namespace kuvo::SaveLoadSystem {

struct BoosterData {
    BoosterItemType boosterType = BoosterItemType::None;
    int Amount = 0;

    BoosterData() = default;
    BoosterData(BoosterItemType type, int amount) : boosterType(type), Amount(amount) {}
    friend bool operator==(const BoosterData&, const BoosterData&) = default;

    template <class Self, class V> static void Describe(Self& self, V& v) {
        v("boosterType", self.boosterType);
        v("Amount", self.Amount);
    }
};

struct BoosterDB : ISaveable {
    static constexpr int MAX_SLOTS = 3;
    static constexpr int DEBUG_OPTION_AMOUNT = 9;
    static constexpr int DEBUG_STOCK_AMOUNT = 100;

    int BoosterSlotUnlock = 0;                   // unlocked pre-level slots, 0..3; only grows
    std::vector<BoosterData> ListBoosterData;    // owned boosters, copied from the inventory
    std::vector<BoosterData> ListUseBoosterData; // chosen for the next level

    // The game manager's debug-booster flag (three open slots, option amounts 9).
    static void SetDebugBoosterSource(std::function<bool()> source);
    static bool IsDebugBooster();

    int SlotUnlock() const;            // 3 while debugging boosters
    void SetSlotUnlock(int value);     // raises only; not saved
    void UnlockBoosterSlot(int index); // raises only; saves in any case
    void UnlockBooster(BoosterItemType type);
    // The owned entry of `type` (a fresh amount-9 entry while debugging), or nothing.
    std::optional<BoosterData> GetUseBoosterData(BoosterItemType type) const;
    // A new (type, 1) entry, added to the chosen list when that list has none of the type. Not saved.
    BoosterData AddGetSelectBooster(BoosterItemType type);
    void SetUseBoosterData(std::vector<BoosterData> list);
    void SetInventoryBoosterData(std::vector<BoosterData> list);
    const std::vector<BoosterData>& GetListInventoryBoosterData() const { return ListBoosterData; }
    // Drops the chosen entries with amount 0 (not saved) and returns the chosen list.
    std::vector<BoosterData>& GetListUseBoosterData();
    static std::vector<BoosterData> GetDebugBoosterDatas();
    bool Save() const;

    template <class Self, class V> static void Describe(Self& self, V& v) {
        v("Id", self.Id);
        v("BoosterSlotUnlock", self.BoosterSlotUnlock);
        v("ListBoosterData", self.ListBoosterData);
        v("ListUseBoosterData", self.ListUseBoosterData);
        v.Computed("SlotUnlock", [&self] { return self.SlotUnlock(); });
    }
};

}  // namespace kuvo::SaveLoadSystem
