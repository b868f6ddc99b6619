/*
 * Counts purchases and remembers the day of the last free chest, saving the whole record after
 * each change.
 */
#include "game/core/save/ShopDB.h"

#include "game/core/save/DataName.h"
#include "game/core/save/RecordMath.h"
#include "game/core/save/SaveLoadManager.h"

#include <algorithm>

namespace kuvo::SaveLoadSystem {

void ShopDB::SetKey(const std::string& key) {
    // The list takes a key once, the dictionary counts each purchase: two calls leave one entry
    // and a count of 2.
    if (!IsHasKey(key)) ListKeyOnce.push_back(key);
    int& count = DictMultiples.GetOrAdd(key, 0);
    count = SaturatingAdd(count, 1);
    Save();
}

bool ShopDB::IsHasKey(const std::string& key) const {
    return std::find(ListKeyOnce.begin(), ListKeyOnce.end(), key) != ListKeyOnce.end();
}

bool ShopDB::IsHasKey(const std::string& key, int max) const {
    const int* count = DictMultiples.Find(key);
    // A key never bought gives false, even for a `max` of 0.
    return count != nullptr && *count >= max;
}

void ShopDB::SetCommonChest() {
    const int today = UtcDayOfMonth();
    if (CommonChestKeyDate != today) CommonChestKeyDate = today;
    Save();
}

// True while the chest can still be taken: a stored 5 gives false on the 5th and true on the 6th.
bool ShopDB::IsGetCommonChest() const { return CommonChestKeyDate != UtcDayOfMonth(); }

bool ShopDB::Save() const { return SaveLoadManager::SaveData(DataName::SHOP_DB, *this); }

}  // namespace kuvo::SaveLoadSystem
