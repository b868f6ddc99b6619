#pragma once
// Reading the mission catalogue (content/missions.json) and the level-map asset
// (content/level_map.json).
#include "game/core/content/AssetReader.h"
#include "game/core/records/MapScrollingDB.h"
#include "game/core/records/MissionDataSO.h"

namespace kuvo {

void ReadMissionCatalogue(const Json& root, AssetReader& reader, const InventoryDataSO& items,
                          MissionDataSO& out);
void ReadMapScrollingCatalogue(const Json& root, AssetReader& reader, MapScrollingDataSO& out);

}  // namespace kuvo
