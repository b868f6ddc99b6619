/*
 * Fills one quarter of the map grid from an area record. Building an obstacle or creature group
 * does the placing at once, so adding an entry to an area's lists already changes tiles. Groups
 * take their candidates from two helpers, one for single cells and one for squares, which shuffle,
 * filter and stop at the wanted number. Groups are linked through the grid alone: emptiness is
 * tested when a group is built, so earlier groups get the first choice of room.
 */
#include "game/level/GameMapArea.h"

#include "engine/core/Random.h"
#include "game/core/settings/GameSettings.h"
#include "game/level/MapController.h"
#include "game/level/Tile.h"

#include <algorithm>
#include <cmath>
#include <numeric>

namespace kuvo {
namespace {

template <typename T>
std::vector<T> Shuffled(const std::vector<T>& list) {
    // The shuffle works in place, so it runs on a copy and leaves the grid's own list in its
    // order.
    std::vector<T> out = list;
    std::shuffle(out.begin(), out.end(), engine::Random::Generator());
    return out;
}

// The quarter's cells, shuffled, free only; the first `wanted` of them, as callers take no more.
// The whole quarter is shuffled still, so the random sequence is what it always was.
std::vector<MapCell*> FreeQuarterCells(const MapGrid& grid, int quarter, size_t wanted) {
    std::vector<MapCell*> out;
    const std::vector<MapCell*>* cells = grid.FindArea(quarter);
    if (cells == nullptr) return out;
    for (MapCell* cell : Shuffled(*cells)) {
        // Tested before adding, so a wanted count of 0 gives an empty list.
        if (out.size() >= wanted) break;
        if (grid.CheckEmptyTile(cell)) out.push_back(cell);
    }
    return out;
}

// The grid's squares of the bucket, shuffled, free and away from the player only; the first
// `wanted`. They are all judged before any is taken, as squares may overlap.
std::vector<std::vector<MapCell*>> FreeFarSquares(const MapController& map, int quarter, int bucket, size_t wanted) {
    std::vector<std::vector<MapCell*>> out;
    const MapGrid& grid = *map.GetGrid();
    const auto* squares = grid.GetAreaSquareTiles(quarter, bucket);
    if (squares == nullptr) return out;
    // Shuffling the places gives the permutation shuffling the squares would, without copying them.
    std::vector<uint32_t> order(squares->size());
    std::iota(order.begin(), order.end(), 0u);
    std::shuffle(order.begin(), order.end(), engine::Random::Generator());
    for (uint32_t index : order) {
        if (out.size() >= wanted) break;
        const std::vector<MapCell*>& square = (*squares)[index];
        // Adding the square copies its cell pointers; the cells themselves still belong to the
        // grid.
        if (grid.CheckGridTilesEmpty(square) && map.IsValidBossPosition(square)) out.push_back(square);
    }
    return out;
}

}  // namespace

// Rounds up to the next bucket: 2.5 gives 4 and 5 gives 6. Anything above 4 gets 6, even a size
// larger than 6.
int MapTileSize(float size) {
    if (size <= 1.0f) return 1;
    if (size <= 2.0f) return 2;
    if (size <= 4.0f) return 4;
    return 6;
}

// ---- Obstacles ----

GameMapObstacle::GameMapObstacle(MapController& map, int index, const ObstacleLayer& group)
    : obstacleData(group), Amount(group.Amount), MapIndex(index) {
    SpawnObstacle(map);
}

// The limits are inclusive: a map 30 wide gets 5, one 31 wide gets 6 and one 41 wide gets 8.
int GameMapObstacle::GetAmountDecorLayer(int mapWidth) {
    if (mapWidth <= 30) return 5;
    if (mapWidth <= 40) return 6;
    return 8;
}

void GameMapObstacle::SpawnObstacle(MapController& map) {
    const LayerSetting* setting = map.mapAssetSetting->GetObstacleSetting(obstacleData.obstacleTile);
    if (setting == nullptr || map.GetGrid() == nullptr) return;
    const float size = setting->GetDefaultSize();
    // A negative amount becomes 0 here; cast directly to size_t it would turn into a huge count.
    const size_t amount = static_cast<size_t>(std::max(Amount, 0));
    if (size <= 1.0f) {
        // The obstacles, then the decor next to them in the list.
        const size_t decor = static_cast<size_t>(std::max(GetAmountDecorLayer(map.GetCurrentMap()->Width), 0));
        // One draw serves both kinds, obstacles first. With 4 obstacles on a map 35 wide, 4 + 6 =
        // 10 cells are asked for; if 7 are free, 4 take obstacles and 3 are left for decor.
        const std::vector<MapCell*> candidates = FreeQuarterCells(*map.GetGrid(), MapIndex, amount + decor);
        const size_t count = std::min(candidates.size(), amount);
        for (size_t i = 0; i < count; ++i) {
            if (Tile* tile = candidates[i]->GetValue()) tile->SetLayerObstacle(setting, 1.0f);
            ++PlacedObstacles;
        }
        SpawnDecorLayerTiles(map, count, candidates);
        return;
    }
    const auto squares = FreeFarSquares(map, MapIndex, MapTileSize(size), amount);
    const size_t count = std::min(squares.size(), amount);
    for (size_t i = 0; i < count; ++i) {
        const auto& square = squares[i];
        // The first cell's tile carries the obstacle, positioned at the centre of the square,
        // while the loop below marks the square's tiles as occupied by it.
        if (Tile* first = square.front()->GetValue())
            first->SetLayerObstacle(setting, map.GetGrid()->GetCenterOfSquare(square), size);
        for (MapCell* cell : square)
            if (Tile* tile = cell->GetValue()) tile->SetLayerObstacleOnly();
        ++PlacedObstacles;
    }
}

void GameMapObstacle::SpawnDecorLayerTiles(MapController& map, size_t point, const std::vector<MapCell*>& candidates) {
    const int wanted = GetAmountDecorLayer(map.GetCurrentMap()->Width);
    const BorderTile set = map.GetCurrentMap()->BorderTile;
    for (size_t i = point; i < candidates.size() && i < point + static_cast<size_t>(wanted); ++i) {
        // The layer is drawn anew for each cell, so neighbouring decor can differ.
        if (Tile* tile = candidates[i]->GetValue()) tile->SetLayerTile(map.mapAssetSetting->GetRandomLayerSetting(set));
        ++PlacedDecor;
    }
}

// ---- Creatures ----

GameMapCreature::GameMapCreature(MapController& map, int index, const MapEnemy& group)
    : enemyType(group.enemyType), level(group.level), Amount(group.Amount), MapIndex(index) {
    Spawn(map, map.gameSettings->GetEnemySettingByLevel(enemyType, level));
}

GameMapCreature::GameMapCreature(MapController& map, int index, const MapBoss& group)
    : IsBoss(true), bossType(group.bossType), level(group.level), Amount(group.Amount), MapIndex(index) {
    // A boss group of no kind is looked up as the first boss.
    const BossType searched = bossType == BossType::None ? BossType::RadishTurtle : bossType;
    // Only the lookup uses the substitute: bossType itself stays None and is what Place hands to
    // the tile.
    Spawn(map, map.gameSettings->GetBossSettingByLevel(searched, level));
}

void GameMapCreature::Spawn(MapController& map, const ISetting* stats) {
    if (stats == nullptr || map.GetGrid() == nullptr) return;
    const size_t wanted = static_cast<size_t>(std::max(Amount, 0));
    // Size counts cells by area, so its root is the side. Size 4 gives 2 and bucket 2; size 9
    // gives 3 and bucket 4; size 2 gives 1.41, rounded to 1, and takes a single cell.
    const float root = stats->Size > 1.0f ? std::nearbyint(std::sqrt(stats->Size)) : 1.0f;   // halves to even
    if (root > 1.0f) {
        const auto squares = FreeFarSquares(map, MapIndex, MapTileSize(root), wanted);
        for (size_t i = 0; i < squares.size() && i < wanted; ++i) {
            const auto& square = squares[i];
            const glm::vec3 centre = map.GetGrid()->GetCenterOfSquare(square);
            // The creature goes on the first cell's tile before the loop marks the whole square,
            // that cell included, as obstacle.
            Place(*square.front(), *stats, &centre);
            for (MapCell* cell : square)
                if (Tile* tile = cell->GetValue()) tile->SetLayerObstacleOnly();
            ++Placed;
        }
        return;
    }
    const std::vector<MapCell*> candidates = FreeQuarterCells(*map.GetGrid(), MapIndex, wanted);
    for (size_t i = 0; i < candidates.size() && i < wanted; ++i) {
        Place(*candidates[i], *stats, nullptr);
        ++Placed;
    }
}

// A null position means a single cell, where the tile's setter is called without a place; squares
// pass their centre.
void GameMapCreature::Place(MapCell& cell, const ISetting& stats, const glm::vec3* position) {
    Tile* tile = cell.GetValue();
    if (tile == nullptr) return;
    if (IsBoss) {
        if (position != nullptr) tile->SetBoss(bossType, stats, *position);
        else tile->SetBoss(bossType, stats);
    } else {
        if (position != nullptr) tile->SetEnemy(enemyType, stats, *position);
        else tile->SetEnemy(enemyType, stats);
    }
}

// ---- Area ----

engine::Routine GameMapArea::SpawnEntities(MapController& map) {
    // The routine uses this area and the map again after its waits, so both must outlive it.
    co_await engine::NextFrame();
    SpawnMapObstacles(map);
    co_await engine::NextFrame();
    SpawnEnemies(map);
}

void GameMapArea::SpawnMapObstacles(MapController& map) {
    // Constructing the entry places the group, so a second call would place the area's obstacles
    // again.
    for (const ObstacleLayer& group : MapAreaData.Tiles) ListGameObstacle.emplace_back(map, MapAreaIndex, group);
}

void GameMapArea::SpawnEnemies(MapController& map) {
    for (const MapEnemy& group : MapAreaData.Enemies) ListMapEnemy.emplace_back(map, MapAreaIndex, group);
    // Says that the step has run, not that the creatures found room: it is set for an area without
    // enemies too.
    enemiesPlaced = true;
}

void GameMapArea::SpawnBosses(MapController& map) {
    for (const MapBoss& group : MapAreaData.Bosses) ListMapBoss.emplace_back(map, MapAreaIndex, group);
}

}  // namespace kuvo
