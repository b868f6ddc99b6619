/*
 * Turns the daily-reward JSON into days with prizes, dropping what cannot be used: a bad prize is
 * left out of its day, while a day without a readable IdDay or with a repeated one is left out
 * whole. The item catalogue must be read first, as each prize's item is looked up in it.
 */
#include "game/economy/dailyreward/DailyRewardCatalogue.h"

#include "game/economy/inventory/InventoryCatalogue.h"

namespace kuvo {

bool ReadPrize(const nlohmann::json& node, std::string_view at, CatalogueReader& reader, const InventoryDataSO& items,
               PrizeData& out) {
    if (!reader.Int(node, at, "PrizeAmount", out.PrizeAmount)) return false;
    auto ref = node.find("ItemData");
    if (ref == node.end()) {
        reader.Problem(CatalogueReader::Join(at, "ItemData"), "is missing");
        return false;
    }
    // Points into the item catalogue, which owns the item; reading that catalogue again destroys
    // its items and leaves this pointer dangling.
    out.ItemData = ResolveItemReference(items, *ref, reader, CatalogueReader::Join(at, "ItemData"));
    return out.ItemData != nullptr;
}

void ReadDailyRewardCatalogue(const nlohmann::json& root, CatalogueReader& reader, const InventoryDataSO& items,
                              DailyRewardDataSO& out) {
    out.LstDay.clear();
    reader.Array(root, "daily_reward", "LstDay", [&](const nlohmann::json& node, const std::string& at) {
        DayDataSO day;
        if (!reader.Int(node, at, "IdDay", day.IdDay)) return;
        reader.String(node, at, "NameDate", day.NameDate);
        reader.Array(node, at, "LstPrize", [&](const nlohmann::json& prizeNode, const std::string& pat) {
            PrizeData prize;
            if (ReadPrize(prizeNode, pat, reader, items, prize)) day.LstPrize.push_back(prize);
        });
        // The first day with an IdDay wins: of 1, 2, 2 the third entry is dropped.
        for (const DayDataSO& other : out.LstDay)
            if (other.IdDay == day.IdDay) { reader.Problem(at, "repeats IdDay " + std::to_string(day.IdDay)); return; }
        out.LstDay.push_back(std::move(day));
    });
}

}  // namespace kuvo
