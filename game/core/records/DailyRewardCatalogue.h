#pragma once
// Reading the daily-reward catalogue (content/daily_reward.json).
#include "game/core/content/AssetReader.h"
#include "game/core/records/DailyRewardDB.h"

namespace kuvo {

void ReadDailyRewardCatalogue(const Json& root, AssetReader& reader, const InventoryDataSO& items,
                              DailyRewardDataSO& out);
// A prize {"PrizeAmount": n, "ItemData": item reference}; false (problem recorded) when unusable.
bool ReadPrize(const Json& node, AssetReader& reader, const InventoryDataSO& items,
               PrizeData& out);

}  // namespace kuvo
