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

// The gaps that the records and their rules can't live with: a missing item list of kinds 1
// to 6, no Star or Energy currency, no first character (Vorla), repeated ids or subtypes,
// chests that can't roll, shards that can't be crafted, empty days, quests without requests,
// mission types listed twice, empty map pages. One text per problem; empty when sound.
std::vector<std::string> ValidateDataStoreCatalogues(const DataStoreCatalogues& catalogues);

// Reads the four files from `contentDir`, then validates them. A missing or broken file gives
// an empty catalogue of that kind, with the problem listed (and logged unless `logProblems` is off).
void LoadDataStoreCatalogues(const std::string& contentDir, DataStoreCatalogues& out, bool logProblems = true);

class ContentValidator;
// Adds the check "data store" (items, missions, daily reward, level map) to the content validator.
void AddDataStoreChecks(ContentValidator& validator);

}  // namespace kuvo
