/*
 * Builds a level's map from its authored description: pooled ground tiles inside a border ring,
 * the areas' contents, a wider band outside, the land strips and the navigation mesh. PrepareBuild
 * checks the input and makes the grid; then BuildImmediately does the work in one call, or
 * BuildGridRoutine spreads it over frames and reports through a callback. Cells must exist before
 * the grid groups them into tiles and squares. The grids own the cells, and currentMap is only
 * borrowed, so the map must outlive the build and the later boss spawn.
 */
#include "game/level/MapController.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/messaging/Messenger.h"
#include "game/core/events/MessageKeys.h"
#include "engine/render/MeshRenderer.h"
#include "game/level/MapColor.h"
#include "game/level/MapPools.h"

#include <cmath>

namespace kuvo {

namespace {
// The largest side the content checks let a level have.
constexpr int MAX_MAP_SIDE = 120;
// The navigation mesh's resolution and tile side over the map, in metres.
constexpr float NAV_VOXEL_SIZE = 0.5f;
constexpr float NAV_TILE_SIZE = 8.0f;
}  // namespace

// Listens only while enabled, so other code can ask for a new navigation mesh by message and a
// disabled controller starts no routine for it.
void MapController::OnEnable() {
    navmeshChangeSubscription = engine::Messenger::AddListener(MessageKeys::NAVMESH_SURFACE_CHANGE, *this,
                                                               [this] { OnNavmeshSurfaceChange(); });
}

void MapController::OnDisable() { navmeshChangeSubscription.Remove(); }

// Drops both grids with the scene.
void MapController::OnSingletonDestroy() {
    // The tile list holds bare pointers to cells the grid owns, so it is emptied before the grid
    // goes.
    ListGameArea.clear();
    ListGridObjectTile.clear();
    grid.reset();
    zone_grid.reset();
}

// ---- Build ----

void MapController::InitializeMap(const IMap& map, std::function<void(bool)> callback) {
    // A refused build calls back with false inside this very call, while success is reported
    // frames later. Callers must be ready for both.
    if (!PrepareBuild(map)) {
        if (callback) callback(false);
        return;
    }
    StartRoutine(BuildGridRoutine(std::move(callback)));
}

// The same parts as BuildGridRoutine without the waits, except that enemies and obstacles are
// spawned directly and the mesh is built once, at the end.
bool MapController::BuildImmediately(const IMap& map) {
    if (!PrepareBuild(map)) return false;
    CreateCells();
    grid->InitializeGridTiles();
    grid->CreateBorderSquareTiles(1);
    for (size_t i = 0; i < currentMap->MapAreas.size(); ++i) {
        auto& area = ListGameArea.emplace_back(std::make_unique<GameMapArea>(static_cast<int>(i), currentMap->MapAreas[i]));
        area->SpawnMapObstacles(*this);
        area->SpawnEnemies(*this);
    }
    const LayerSetting* borderSetting = mapAssetSetting->GetBorderObstacleSetting(currentMap->BorderTile);
    // Two passes, as in BorderObstacleRoutine, each with new random scales.
    PlaceBorderObstacles(borderSetting);
    PlaceBorderObstacles(borderSetting);
    CreateZoneBand();
    zone_grid->CreateBorderZoneTiles(border_size);
    zone_grid->CreateCornerTiles();
    SetLandStrips();
    // The surface needs its size and centre before it builds.
    FitNavMeshSurface();
    if (engine::NavMeshSurface* surface = navMeshSurface.Resolve()) surface->BuildNavMesh();
    built = true;
    // Enemies only: bosses aren't placed until SpawnBoss, which makes its own report.
    ReportUnmetTargets(TargetType::Enemy);
    return true;
}

bool MapController::PrepareBuild(const IMap& map) {
    // The map is kept by address, not copied. The built flag drops before the checks, so a refused
    // build leaves it false.
    currentMap = &map;
    built = false;
    if (mapAssetSetting == nullptr || gameSettings == nullptr) {
        engine::Debug::LogError("Error: map build: the map asset or game settings are missing");
        return false;
    }
    // The ground look comes from the map's Tile set and the environment from its BorderTile set.
    // If either is missing, the build ends before any grid is made.
    currentTileSetting = mapAssetSetting->GetTileSetting(map.Tile);
    EnvBorderlandSetting = mapAssetSetting->GetEnvLayerSetting(map.BorderTile);
    if (currentTileSetting == nullptr || EnvBorderlandSetting == nullptr) {
        engine::Debug::LogErrorFormat("Error: map build of level {}: no ground or environment setting for its sets",
                                      map.Index);
        return false;
    }
    // The level list is read as it is authored: a side beyond what a level can have would take
    // the whole memory (or minutes of frames) before the first tile appears.
    if (map.Width < 1 || map.Height < 1 || map.Width > MAX_MAP_SIDE || map.Height > MAX_MAP_SIDE) {
        engine::Debug::LogErrorFormat("Error: map build of level {}: a {} by {} map is outside 1 to {} cells a side",
                                      map.Index, map.Width, map.Height, MAX_MAP_SIDE);
        return false;
    }
    // The border is the total for both sides. With a border of 4, a map 20 wide gets a grid of 24,
    // with a ring of 2 cells on the left and 2 on the right.
    width = map.Width + border;
    height = map.Height + border;
    for (const engine::Handle<engine::MeshRenderer>& plane : {PlayerMapRender, BotMapRender}) {
        if (engine::MeshRenderer* ground = plane.Resolve()) {
            // Text that is no colour leaves the plane's colour as it was.
            if (auto colour = ParseMapColor(currentTileSetting->texture)) ground->SetColor(*colour);
            ground->SetSortingLayerName("Environment");
            ground->SetSortingOrder(-200);
        }
    }
    // Integer division keeps the origin a whole number of cells from zero: a width of 25 starts 12
    // cells to the left and ends 13 to the right.
    const float ox = -cellSize * static_cast<float>(width / 2);
    const float oy = -cellSize * static_cast<float>(height / 2);
    // A horizontal map lies in the x-z plane, a vertical one in x-y.
    originPosition = isHorizontal ? glm::vec3(ox, 0.0f, oy) : glm::vec3(ox, oy, 0.0f);
    grid = isHorizontal ? MapGrid::HorizontalGrid(width, height, cellSize, border, originPosition, debug)
                        : MapGrid::VerticalGrid(width, height, cellSize, border, originPosition, debug);
    return true;
}

// The callback is taken by value so it lives in the routine until the end, long after
// InitializeMap has returned.
engine::Routine MapController::BuildGridRoutine(std::function<void(bool)> callback) {
    co_await engine::NextFrame();
    CreateCells();
    co_await engine::WaitForSeconds(0.1f);
    grid->InitializeGridTiles();
    co_await engine::WaitForSeconds(0.05f);
    grid->CreateBorderSquareTiles(1);
    co_await engine::WaitForSeconds(0.05f);
    for (size_t i = 0; i < currentMap->MapAreas.size(); ++i) {
        // Each area has its own allocation, so it stays in place when the list grows while its
        // SpawnEntities routine is still running.
        auto& area = ListGameArea.emplace_back(std::make_unique<GameMapArea>(static_cast<int>(i), currentMap->MapAreas[i]));
        // Areas past the fourth have no quarter: the grid gives them no cells and no squares.
        StartRoutine(area->SpawnEntities(*this));
        // Areas start a frame apart, and their routines then run beside this one.
        co_await engine::NextFrame();
    }
    co_await engine::WaitForSeconds(0.05f);
    FitNavMeshSurface();
    // Starts the mesh update without waiting for it, so the border is built meanwhile.
    OnNavmeshSurfaceChange();
    co_await BorderObstacleRoutine();
    co_await EnvironmentBorderRoutine();
    // Set only after both border routines have ended, and before the callback, which may therefore
    // rely on it.
    built = true;
    ReportUnmetTargets(TargetType::Enemy);
    if (callback) callback(true);
}

// A level whose map holds fewer creatures of a kind than its goals ask can't be won: say so.
void MapController::ReportUnmetTargets(TargetType kind) const {
    for (const ITarget& target : currentMap->Targets) {
        if (target.targetType != kind) continue;
        // Adds up what every area has placed of the kind. A goal of 10 with 4 and 5 placed in two
        // areas gives 9 and is logged; the level still goes on.
        int placed = 0;
        for (const auto& area : ListGameArea) {
            if (kind == TargetType::Enemy) {
                for (const GameMapEnemy& e : area->ListMapEnemy)
                    if (e.enemyType == target.GetEnemyType()) placed += e.Placed;
            } else {
                for (const GameMapBoss& b : area->ListMapBoss)
                    if (b.bossType == target.GetBossType()) placed += b.Placed;
            }
        }
        if (placed < target.Amount)
            engine::Debug::LogErrorFormat("Error: level {} asks for {} {} but its map holds {}", currentMap->Index,
                                          target.Amount, target.Type, placed);
    }
}

// Fills the grid cell by cell. Inner cells get a pooled ground tile and are listed for
// DespawnTiles; ring cells get an instantiated environment tile and are passed to the grid as
// border tiles.
void MapController::CreateCells() {
    const int ring = border / 2;
    for (int x = 0; x < width; ++x) {
        for (int y = 0; y < height; ++y) {
            auto cell = std::make_unique<MapCell>(grid.get(), x, y);
            const glm::vec3 centre = grid->GetWorldPositionCenter(x, y);
            // With a width of 24 and a ring of 2, columns 0, 1, 22 and 23 belong to the ring, and
            // likewise for rows.
            const bool isRing = x < ring || y < ring || x >= width - ring || y >= height - ring;
            if (!isRing) {
                engine::GameObject* pooled = MapPools::Spawn(currentTileSetting->TilePrefab, &GetTransform());
                Tile* tile = pooled != nullptr ? pooled->GetComponentInChildren<Tile>(true) : nullptr;
                // The cell is dropped before it reaches the grid, so this place counts as empty
                // for IsEmptyPosition.
                if (tile == nullptr) continue;
                pooled->GetTransform().SetPosition(centre);
                pooled->GetTransform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
                tile->SetTileType(currentTileSetting, cellSize);
                cell->SetValue(tile, pooled);
                // The grid takes ownership here, so the cell must be filled before, and only the
                // pointer handed back may be used after.
                MapCell* stored = grid->SetValue(x, y, std::move(cell));
                // Switched on last, once the tile has its place and look, so a reused one isn't
                // seen where it stood before.
                pooled->SetActive(true);
                ListGridObjectTile.push_back(stored);
            } else {
                Tile* tile = MakeEnvTile(centre, &GetTransform(), 1.0f);
                if (tile == nullptr) continue;
                // No pooled object is recorded, because ring tiles are instantiated and don't come
                // from a pool.
                cell->SetValue(tile, nullptr);
                grid->CreateBorderTiles(grid->SetValue(x, y, std::move(cell)));
            }
        }
    }
}

// Gives null when the prefab can't be instantiated or holds no Tile; both callers then skip the
// cell.
Tile* MapController::MakeEnvTile(const glm::vec3& position, engine::Transform* parent, float scale) {
    engine::GameObject* object = engine::Instantiate(envTilePrefab, parent);
    if (object == nullptr) return nullptr;
    object->GetTransform().SetPosition(position);
    Tile* tile = object->GetComponentInChildren<Tile>(true);
    if (tile != nullptr) tile->SetEnvTile(currentTileSetting, scale);
    return tile;
}

engine::Routine MapController::BorderObstacleRoutine() {
    const LayerSetting* setting = mapAssetSetting->GetBorderObstacleSetting(currentMap->BorderTile);
    PlaceBorderObstacles(setting);
    co_await engine::NextFrame();
    // Every ring cell carries two border obstacles of independent scales; the tile keeps the later.
    PlaceBorderObstacles(setting);
}

void MapController::PlaceBorderObstacles(const LayerSetting* setting) {
    for (const auto& square : grid->BorderSquareTiles) {
        // Each square must hold at least one cell. Its first cell's tile carries the obstacle,
        // which is centred on the whole square.
        MapCell* cell = square.front();
        Tile* tile = cell != nullptr ? cell->GetValue() : nullptr;
        if (tile == nullptr) continue;
        const glm::vec3 centre = grid->GetCenterOfSquare(square);
        const float scale = engine::Random::Range(1.2f, 1.4f);
        // The second value falls as x or y grows: in a grid 24 high, cell (3, 5) gets 16 and cell
        // (4, 5) gets 15.
        tile->SetBorderTile(setting, height - cell->GetX() - cell->GetY(), centre, scale);
    }
}

engine::Routine MapController::EnvironmentBorderRoutine() {
    // Must come first: it makes the zone grid that the two grouping calls below work on.
    CreateZoneBand();
    co_await engine::WaitForSeconds(0.1f);
    zone_grid->CreateBorderZoneTiles(border_size);
    co_await engine::NextFrame();
    zone_grid->CreateCornerTiles();
    SetLandStrips();
}

// Lays a second, larger grid round the first and fills only its outer band; the middle stays empty
// because the map's own grid covers it. For a grid 24 wide and a zone_border of 10, it is 34 wide
// with a band of 5. Its origin lies 17 cells out against the map's 12, so the band meets the ring
// exactly.
void MapController::CreateZoneBand() {
    const int w = width + zone_border, h = height + zone_border;
    const float ox = -cellSize * static_cast<float>(w / 2), oy = -cellSize * static_cast<float>(h / 2);
    const glm::vec3 origin = isHorizontal ? glm::vec3(ox, 0.0f, oy) : glm::vec3(ox, oy, 0.0f);
    zone_grid = isHorizontal ? MapGrid::HorizontalGrid(w, h, cellSize, zone_border, origin, debug)
                             : MapGrid::VerticalGrid(w, h, cellSize, zone_border, origin, debug);
    const int band = zone_border / 2;
    engine::Transform* parent = BorderParent.Resolve();
    // Without an authored parent the band's tiles go under the controller itself.
    if (parent == nullptr) parent = &GetTransform();
    for (int i = 0; i < w; ++i) {
        for (int j = 0; j < h; ++j) {
            if (!(j < band || i < band || i >= w - band || j >= h - band)) continue;
            Tile* tile = MakeEnvTile(zone_grid->GetWorldPositionCenter(i, j), parent, cellSize);
            if (tile == nullptr) continue;
            auto cell = std::make_unique<MapCell>(zone_grid.get(), i, j);
            cell->SetValue(tile, nullptr);
            zone_grid->CreateBorderTiles(zone_grid->SetValue(i, j, std::move(cell)));
        }
    }
}

void MapController::SetLandStrips() {
    for (MapBorderLand& land : BorderLands) {
        // Left and right strips run along the map's height and take the upright look, the others
        // the horizontal one. They are moved by the authored size, without the ring.
        const bool upright = land.side == LandSide::Left || land.side == LandSide::Right;
        land.Initialize(upright ? EnvBorderlandSetting->VerticleSprite : EnvBorderlandSetting->HorizontalSprite);
        land.SetBorderLand(currentMap->Width, currentMap->Height);
    }
}

void MapController::SpawnBoss() { StartRoutine(SpawnBossRoutine()); }

engine::Routine MapController::SpawnBossRoutine() {
    // An index, not an iterator, because the list may change while the routine waits between
    // areas.
    for (size_t i = 0; i < ListGameArea.size(); ++i) {
        ListGameArea[i]->SpawnBosses(*this);
        co_await engine::NextFrame();
    }
    // Boss counts are known only now, so this check can't be part of the build's own report.
    ReportUnmetTargets(TargetType::Boss);
}

// Returns only the pooled inner tiles, since ring tiles aren't in the list. It must run while the
// grid still exists, as the list points at the grid's cells.
void MapController::DespawnTiles() {
    MapPools::ClearObstacles();
    for (MapCell* cell : ListGridObjectTile) cell->ReturnToPool();
    ListGridObjectTile.clear();
}

// ---- Navigation ----

void MapController::OnNavmeshSurfaceChange() { StartRoutine(NavMeshRebuildRoutine()); }

engine::Routine MapController::NavMeshRebuildRoutine() {
    while (isBuildingNavmesh) co_await engine::NextFrame();
    // Nothing suspends between the wait above and this line, so of several waiting rebuilds only
    // one gets through at a time. Requests made during a rebuild aren't lost; they run after it.
    isBuildingNavmesh = true;
    if (engine::NavMeshSurface* surface = navMeshSurface.Resolve()) {
        navMeshBuild = surface->UpdateNavMeshAsync();
        while (!navMeshBuild.IsDone()) co_await engine::NextFrame();
    }
    // The flag stays up a little longer, which keeps rebuilds at least 0.2 s apart.
    co_await engine::WaitForSeconds(0.2f);
    isBuildingNavmesh = false;
}

// The walkable ground is the whole map grid, ring included; obstacles are cut out of it.
void MapController::FitNavMeshSurface() {
    engine::NavMeshSurface* surface = navMeshSurface.Resolve();
    // A vertical map isn't fitted: the surface keeps the size and centre it had.
    if (surface == nullptr || !isHorizontal) return;
    const glm::vec3 size(static_cast<float>(width) * cellSize, 0.0f, static_cast<float>(height) * cellSize);
    // Taken from the origin rather than assumed to be zero: 25 cells of 1 m start at -12, so their
    // middle is 0.5.
    const glm::vec3 centre = originPosition + size * 0.5f;
    surface->SetSize(size);
    // The centre is given relative to the surface's own object, hence the subtraction.
    surface->SetCenter(centre - surface->GetTransform().GetPosition());
    // The map's blocks stand on its grid of whole metres and are cut out grown by the agent's
    // radius, so a gap between them is a whole number of metres less that radius on each side:
    // half-metre voxels keep every such gap as it was (a carved edge moves by a quarter metre at
    // most, only where a block is scaled off the grid) and build a quarter of the cells into
    // regions, outlines and polygons. Tiles of 16 voxels, the fewest the tile cache is given,
    // keep each tile's polygon merging small.
    surface->SetVoxelSize(NAV_VOXEL_SIZE);
    surface->SetTileSize(NAV_TILE_SIZE);
}

// ---- Geometry ----

glm::vec3 MapController::GetPlayerPosition() const {
    // With no player the world's origin stands in, and the boss clearance is then measured from
    // there.
    const engine::Transform* p = player.Resolve();
    return p != nullptr ? p->GetPosition() : glm::vec3(0.0f);
}

bool MapController::IsValidBossPosition(const glm::vec3& position) const {
    if (!grid) return false;
    const glm::ivec2 cell = grid->GetXY(position);
    // Keeps a whole border away from each edge, though the ring is only half of that. In a grid of
    // 24 with a border of 4, cells 4 to 19 pass, while the inner tiles run from 2 to 21.
    return cell.x >= border && cell.x < width - border && cell.y >= border && cell.y < height - border;
}

bool MapController::IsValidBossPosition(const std::vector<MapCell*>& square) const {
    if (!grid || square.empty()) return false;
    // Checks only the distance to the player, not the map's bounds. A distance of exactly
    // PLAYER_CLEARANCE is refused.
    return glm::distance(grid->GetCenterOfSquare(square), GetPlayerPosition()) > PLAYER_CLEARANCE;
}

float MapController::GetBorderCameraOffsetX(float rate, int level) const {
    const float a = static_cast<float>(zone_border / 2 + 2 * level);
    // With a zone_border of 10 and level 1, a is 7: a rate of 1 gives 3.5, a rate of 0 gives 7 and
    // a rate of -1 gives 0.
    return rate > 0.0f ? a * rate * 0.5f : a * rate + a;
}

bool MapController::IsEmptyPosition(const glm::ivec2& cell) const {
    // Before a grid exists every position counts as empty.
    return !grid || grid->GetValue(cell.x, cell.y) == nullptr;
}

bool MapController::IsValidPosition(const glm::vec2& cell) const {
    // The same bounds as the boss check, but for cell coordinates, so no grid is needed. Fractions
    // are allowed: 19.5 still passes where the limit is 20.
    return cell.x >= border && cell.x < width - border && cell.y >= border && cell.y < height - border;
}

int MapController::GetTileSize(float size) { return MapTileSize(size); }

// ---- Land strips ----

int MapController::MapBorderLand::GetRange(int size, bool /*isLongSide*/) { return size <= 20 ? 0 : (size - 20) / 2; }

void MapController::MapBorderLand::Initialize(const std::string& sprite) {
    // The sprite setting is read as colour text; when it is no colour, the strip keeps the one it
    // has.
    if (engine::RenderComponent* strip = spriteRenderer.Resolve())
        if (auto colour = ParseMapColor(sprite)) strip->SetColor(*colour);
}

// Pushes the strip outwards from where it now stands, so each call adds to the last: call it once
// for a strip at its authored place.
void MapController::MapBorderLand::SetBorderLand(int w, int h) {
    engine::RenderComponent* strip = spriteRenderer.Resolve();
    if (strip == nullptr) return;
    engine::Transform& t = strip->GetTransform();
    const glm::vec3 p = t.GetLocalPosition();
    const engine::Transform* parent = t.GetParent();
    // Side strips get the opposite of the parent's z as their local z, which puts them at world z
    // 0 under a parent that is neither turned nor scaled.
    const float parentZ = parent != nullptr ? parent->GetPosition().z : 0.0f;
    // Sides up to 20 cells leave the strip in place; beyond that it moves by half the excess,
    // rounded down: 30 gives 5 and 25 gives 2. Left and right move along x by the width, top and
    // down along z by the height.
    switch (side) {
        case LandSide::Right: t.SetLocalPosition({p.x + static_cast<float>(GetRange(w, false)), 0.0f, -parentZ}); break;
        case LandSide::Left: t.SetLocalPosition({p.x - static_cast<float>(GetRange(w, false)), 0.0f, -parentZ}); break;
        case LandSide::Top: t.SetLocalPosition({p.x, 0.0f, p.z + static_cast<float>(GetRange(h, true))}); break;
        case LandSide::Down: t.SetLocalPosition({p.x, 0.0f, p.z - static_cast<float>(GetRange(h, true))}); break;
    }
}

}  // namespace kuvo
