#include "game/core/db/DataStoreCatalogues.h"

#include "game/economy/dailyreward/DailyRewardCatalogue.h"
#include "game/economy/inventory/InventoryCatalogue.h"
#include "game/missions/MissionCatalogue.h"

namespace kuvo {

namespace {

template <typename Read> void ReadOne(const std::string& dir, const char* file, std::vector<std::string>& problems, Read read) {
    CatalogueReader reader(file);
    if (auto root = reader.ReadFile(dir + "/" + file)) read(*root, reader);
    problems.insert(problems.end(), reader.Problems().begin(), reader.Problems().end());
}

}  // namespace

void LoadDataStoreCatalogues(const std::string& contentDir, DataStoreCatalogues& out) {
    out.problems.clear();
    // Items first: the other catalogues name their prizes by item.
    ReadOne(contentDir, "items.json", out.problems,
            [&](const nlohmann::json& root, CatalogueReader& r) { ReadInventoryCatalogue(root, r, out.inventoryDataSO); });
    ReadOne(contentDir, "missions.json", out.problems, [&](const nlohmann::json& root, CatalogueReader& r) {
        ReadMissionCatalogue(root, r, out.inventoryDataSO, out.missionDataSO);
    });
    ReadOne(contentDir, "daily_reward.json", out.problems, [&](const nlohmann::json& root, CatalogueReader& r) {
        ReadDailyRewardCatalogue(root, r, out.inventoryDataSO, out.dailyRewardDataSO);
    });
    ReadOne(contentDir, "level_map.json", out.problems,
            [&](const nlohmann::json& root, CatalogueReader& r) { ReadMapScrollingCatalogue(root, r, out.mapScrollingDataSO); });
}

}  // namespace kuvo
