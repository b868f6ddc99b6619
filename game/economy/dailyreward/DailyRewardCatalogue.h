#pragma once
// Reading the daily-reward catalogue (content/daily_reward.json).
#include "game/core/db/CatalogueReader.h"
#include "game/economy/dailyreward/DailyRewardDB.h"

namespace kuvo {

void ReadDailyRewardCatalogue(const nlohmann::json& root, CatalogueReader& reader, const InventoryDataSO& items,
                              DailyRewardDataSO& out);
// A prize {"PrizeAmount": n, "ItemData": item reference}; false (problem logged) when unusable.
bool ReadPrize(const nlohmann::json& node, std::string_view at, CatalogueReader& reader, const InventoryDataSO& items,
               PrizeData& out);

}  // namespace kuvo
