#pragma once
// Placement of one area of a map record in its quarter of the grid: obstacle groups first
// (with decor around single-cell obstacles), then the creatures; bosses when the level run
// asks. Candidate cells or squares are shuffled, filtered and taken from the front; objects
// bigger than one cell take a square of 2, 4 or 6 cells and stand away from the player.
#include "engine/core/Routine.h"
#include "game/level/GridObject.h"
#include "game/level/GridSystem.h"
#include "game/level/IMap.h"

#include <vector>

namespace kuvo {

class Tile;
class MapController;
struct ISetting;

class GameMapObstacle {
public:
    GameMapObstacle(MapController& map, int index, const ObstacleLayer& group);
    static int GetAmountDecorLayer(int mapWidth);

    ObstacleLayer obstacleData;
    int Amount = 0;
    int MapIndex = 0;
    int PlacedObstacles = 0;
    int PlacedDecor = 0;

private:
    void SpawnObstacle(MapController& map);
    void SpawnDecorLayerTiles(MapController& map, size_t point, const std::vector<GridObject<Tile>*>& candidates);
};

// Enemies and bosses share one placement rule; only the stats and the tile setter differ.
class GameMapCreature {
public:
    GameMapCreature(MapController& map, int index, const MapEnemy& group);
    GameMapCreature(MapController& map, int index, const MapBoss& group);

    bool IsBoss = false;
    EnemyType enemyType = EnemyType::None;
    BossType bossType = BossType::None;
    int level = 0;
    int Amount = 0;
    int MapIndex = 0;
    int Placed = 0;

private:
    void Spawn(MapController& map, const ISetting* stats);
    void Place(GridObject<Tile>& cell, const ISetting& stats, const glm::vec3* position);
};
using GameMapEnemy = GameMapCreature;
using GameMapBoss = GameMapCreature;

class GameMapArea {
public:
    GameMapArea(int index, const MapArea& mapArea) : MapAreaData(mapArea), MapAreaIndex(index) {}

    // Waits a frame, places the obstacle groups, waits a frame, places the enemy groups.
    engine::Routine SpawnEntities(MapController& map);
    void SpawnMapObstacles(MapController& map);
    void SpawnEnemies(MapController& map);
    void SpawnBosses(MapController& map);
    bool EnemiesPlaced() const { return enemiesPlaced; }

    MapArea MapAreaData;
    std::vector<GameMapObstacle> ListGameObstacle;
    std::vector<GameMapEnemy> ListMapEnemy;
    std::vector<GameMapBoss> ListMapBoss;
    int MapAreaIndex = 0;

private:
    bool enemiesPlaced = false;
};

// The size bucket of a footprint: 1, 2, 4 or 6 cells on a side.
int MapTileSize(float size);

}  // namespace kuvo
