#pragma once
// Reading the mission catalogue (content/missions.json) and the level-map asset
// (content/level_map.json).
#include "game/core/db/CatalogueReader.h"
#include "game/missions/MapScrollingDB.h"
#include "game/missions/MissionDataSO.h"

namespace kuvo {

void ReadMissionCatalogue(const nlohmann::json& root, CatalogueReader& reader, const InventoryDataSO& items,
                          MissionDataSO& out);
void ReadMapScrollingCatalogue(const nlohmann::json& root, CatalogueReader& reader, MapScrollingDataSO& out);

}  // namespace kuvo
