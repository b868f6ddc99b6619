/*
 * Builds the daily-reward days and their prizes from JSON. Each prize points at an item of the
 * inventory catalogue, so that catalogue must be filled first and must outlive the days read here.
 */
#include "game/core/records/DailyRewardCatalogue.h"

#include "game/core/records/InventoryCatalogue.h"

namespace kuvo {

bool ReadPrize(const Json& node, AssetReader& reader, const InventoryDataSO& items,
               PrizeData& out) {
    // PrizeAmount is written before the item is resolved, so after a false result the prize may be
    // half filled and must be dropped, as the caller below does.
    if (!reader.TakeInt(node, "PrizeAmount", out.PrizeAmount)) return false;
    auto ref = node.find("ItemData");
    if (ref == node.end()) {
        reader.AddProblemAt("ItemData", "is missing");
        return false;
    }
    reader.Within("ItemData", [&] { out.ItemData = ResolveItemReference(items, *ref, reader); });
    return out.ItemData != nullptr;
}

void ReadDailyRewardCatalogue(const Json& root, AssetReader& reader, const InventoryDataSO& items,
                              DailyRewardDataSO& out) {
    out.LstDay.clear();
    reader.Within("daily_reward", [&] { reader.ForEachObject(root, "LstDay", [&](const Json& node) {
        DayDataSO day;
        if (!reader.TakeInt(node, "IdDay", day.IdDay)) return;
        reader.TakeString(node, "NameDate", day.NameDate);
        reader.ForEachObject(node, "LstPrize", [&](const Json& prizeNode) {
            PrizeData prize;
            if (ReadPrize(prizeNode, reader, items, prize)) day.LstPrize.push_back(prize);
        });
        // The first day with an IdDay wins. An unusable prize, by contrast, is left out while its
        // day stays.
        for (const DayDataSO& other : out.LstDay)
            if (other.IdDay == day.IdDay) { reader.AddProblemAt({}, "repeats IdDay " + std::to_string(day.IdDay)); return; }
        out.LstDay.push_back(std::move(day));
    }); });
}

}  // namespace kuvo
