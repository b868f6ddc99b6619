#pragma once
// Checks of the level list. The structural checks need nothing but the list; the catalogue
// checks ask the settings catalogues (through the lookups given) for obstacle footprints,
// creature sizes and reward items. Each problem is one line naming the level.
#include "game/level/IMap.h"

#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace kuvo {

struct LevelCatalogues {
    // Footprint of an obstacle kind (its setting's default size), or nothing without a setting.
    std::function<std::optional<float>(ObstacleTile)> ObstacleSize;
    // Size of a creature at a level, or nothing without such an entry.
    std::function<std::optional<float>(EnemyType, int level)> EnemySize;
    std::function<std::optional<float>(BossType, int level)> BossSize;
    // The item catalogue holds the reward's item.
    std::function<bool(const MapReward&)> RewardExists;
};

// Index, sizes, countdown, areas, names and amounts; targets that the areas can't meet.
std::vector<std::string> ValidateLevelStructure(const std::vector<IMap>& maps);
// Structure, plus the catalogue entries every placed kind needs, room for what each quarter
// places, and rewards that exist. A lookup left empty skips its checks.
std::vector<std::string> ValidateLevelList(const std::vector<IMap>& maps, const LevelCatalogues& catalogues);

// Room the map builder has for one map: free cells per quarter and far squares per size.
struct MapCapacity {
    int FreeCells[IMap::MAX_AREAS] = {0, 0, 0, 0};
    int FarSquares2 = 0, FarSquares4 = 0, FarSquares6 = 0;
};
MapCapacity ComputeMapCapacity(int width, int height);

}  // namespace kuvo
