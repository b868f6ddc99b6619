#pragma once
// The shop record ("SHOP_DB"): products bought, and the day the free common chest was taken.
#include "game/core/serialization/Dictionary.h"
#include "game/core/save/ISaveable.h"

#include <string>
#include <vector>

namespace kuvo::SaveLoadSystem {

struct ShopDB : ISaveable {
    std::vector<std::string> ListKeyOnce;       // product keys bought at least once
    Dictionary<std::string, int> DictMultiples; // purchases per product key
    int CommonChestKeyDate = 0;                 // UTC day of the month (1..31) of the last free chest; 0 = never

    // Records one completed purchase of `key`; saves.
    void SetKey(const std::string& key);
    bool IsHasKey(const std::string& key) const;
    bool IsHasKey(const std::string& key, int max) const;   // bought at least `max` times
    // Only the UTC day of the month is compared: a chest taken on the 5th counts as taken again
    // on the 5th of a later month.
    void SetCommonChest();
    bool IsGetCommonChest() const;
    bool Save() const;

    template <class Self, class V> static void Describe(Self& self, V& v) {
        v("Id", self.Id);
        v("ListKeyOnce", self.ListKeyOnce);
        v("DictMultiples", self.DictMultiples);
        v("CommonChestKeyDate", self.CommonChestKeyDate);
    }
};

}  // namespace kuvo::SaveLoadSystem
