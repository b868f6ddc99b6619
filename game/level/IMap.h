#pragma once
// The level data model: one map record per level, with the contents of its quarters, its
// goals and its first-clear rewards. Plain data, read once at start-up and shared read-only.
#include "game/core/types/BGMType.h"
#include "game/core/types/BorderTile.h"
#include "game/core/types/BossType.h"
#include "game/core/types/EnemyType.h"
#include "game/core/types/LayerType.h"
#include "game/core/types/ObstacleTile.h"
#include "game/core/types/TileType.h"
#include "game/level/ITarget.h"
#include "game/core/settings/MapReward.h"

#include <vector>

namespace kuvo {

// A group of obstacles of one kind in a quarter.
struct ObstacleLayer {
    LayerType layerType = LayerType::Breakable;   // carried, not read by the build
    ObstacleTile obstacleTile = ObstacleTile::None;
    int Amount = 0;
    float Size = 1.0f;                            // carried; multi-cell obstacles scale by their setting
};

// A group of edible creatures of one kind and level.
struct MapEnemy {
    EnemyType enemyType = EnemyType::None;
    int Amount = 0;
    int level = 0;    // the per-level entry of the enemy's character setting
};

struct MapBoss {
    BossType bossType = BossType::None;
    int Amount = 0;
    int level = 0;
};

// The contents of one quarter of the grid.
struct MapArea {
    std::vector<ObstacleLayer> Tiles;
    std::vector<MapEnemy> Enemies;
    std::vector<MapBoss> Bosses;
};

struct IMap {
    static constexpr int MAX_AREAS = 4;   // one per quarter

    int Index = 0;                    // the level number, from 1
    int Width = 0;                    // playable cells along X
    int Height = 0;                   // playable cells along Z
    TileType Tile = TileType::Land;   // ground set
    kuvo::BorderTile BorderTile = kuvo::BorderTile::Land;
    BGMType bgmType = BGMType::Menu;  // carried; the level run picks its own music
    int Time = 0;                     // countdown, seconds
    std::vector<MapArea> MapAreas;    // quarter i is filled by entry i
    std::vector<ITarget> Targets;
    std::vector<MapReward> Rewards;
};

// The authored alternative to the level document: the same records as a settings list.
struct MapSetting {
    std::vector<IMap> ListMapSetting;
    // The first entry with that Index, or null.
    const IMap* GetMap(int level) const {
        for (const IMap& map : ListMapSetting)
            if (map.Index == level) return &map;
        return nullptr;
    }
};

}  // namespace kuvo
