#pragma once
// The four authored catalogues of the data store, read together from the content folder:
// items.json, missions.json, daily_reward.json and level_map.json.
#include "game/core/db/DBStore.h"

#include <string>
#include <vector>

namespace kuvo {

struct DataStoreCatalogues {
    InventoryDataSO inventoryDataSO;
    MissionDataSO missionDataSO;
    DailyRewardDataSO dailyRewardDataSO;
    MapScrollingDataSO mapScrollingDataSO;
    std::vector<std::string> problems;   // every problem met while reading, also logged

    DBStore::Catalogues View() const {
        return {&mapScrollingDataSO, &inventoryDataSO, &dailyRewardDataSO, &missionDataSO};
    }
};

// Reads the four files from `contentDir`. A missing or broken file gives an empty catalogue
// of that kind, with the problem logged and listed.
void LoadDataStoreCatalogues(const std::string& contentDir, DataStoreCatalogues& out);

}  // namespace kuvo
