#pragma once
// The navigation mesh in square tiles over a ground rectangle, kept by Detour's tile cache. The
// walkable ground of each tile is stored as a layer; every obstacle footprint is a tile-cache
// obstacle (a box or a cylinder, grown by the agent's radius), and a change rebuilds only the
// tiles its obstacles touch. Internal to engine/nav: NavMesh is the way in.
#include "engine/nav/NavMeshBuildSettings.h"
#include "engine/physics/Collider.h"

#include <cstdint>
#include <memory>
#include <span>
#include <vector>

class dtNavMesh;
class dtTileCache;
struct dtCompressedTile;
struct dtTileCacheObstacle;

namespace engine {

using NavObstacleRef = uint32_t;  // a tile-cache obstacle

class NavTileMesh {
public:
    // Where the tile-cache obstacles of one footprint shape are in a list of refs.
    struct RefRange {
        uint32_t First = 0;
        uint32_t Count = 0;
    };

    NavTileMesh();
    ~NavTileMesh();
    NavTileMesh(const NavTileMesh&) = delete;
    NavTileMesh& operator=(const NavTileMesh&) = delete;

    // Lays out the walkable ground of every tile, with room for `obstacleCapacity` tile-cache
    // obstacles; no tile is built yet. False, with the reason logged, when nothing is walkable
    // or the sizes are beyond what Detour can address.
    bool Create(const NavMeshBuildSettings& settings, int obstacleCapacity);
    // The settings as asked for (before clamping), to tell whether a rebuild may reuse the tiles.
    const NavMeshBuildSettings& GetSettings() const { return requested; }

    // Adds footprint shapes as obstacles. Shape i gets refs[ranges[i].First ...] (none when it
    // covers no walkable cell), ranges being appended in the order of `shapes`. False when the
    // cache has no room left; what was added stays.
    bool AddShapes(std::span<const WorldFootprintShape> shapes, std::vector<RefRange>& ranges,
                   std::vector<NavObstacleRef>& refs);
    void RemoveObstacles(std::span<const NavObstacleRef> refs);

    // Builds every tile once with the obstacles added so far (until then they are only
    // recorded, so a map full of obstacles costs one build per tile). False when a tile failed.
    bool BuildAllTiles();
    // Rebuilds the tiles touched by the obstacles added or removed since the last call.
    bool Commit();

    dtNavMesh* GetNavMesh() const { return navMesh; }
    const dtTileCache* GetTileCache() const { return cache; }
    int CountPolygons() const;
    int GetTileCount() const { return tilesX * tilesZ; }

private:
    struct Piece;
    bool AddLayers();
    // A dtStatus.
    unsigned int BuildTile(const dtCompressedTile& tile, std::span<const dtTileCacheObstacle* const> obstacles);
    void SplitShape(const WorldFootprintShape& shape, float trim, float maxSpan, std::vector<Piece>& out) const;
    bool AddPiece(const Piece& piece, NavObstacleRef& ref);
    // Runs the batch first when these tiles would overflow it.
    void MakeRoomFor(const unsigned int* tiles, int count);
    void NoteTiles(const unsigned int* tiles, int count);
    // Brings the tile cache up to date with every request so far.
    void Flush();
    static glm::vec2 ReachOf(const Piece& piece);
    // The first and last tile a piece may touch, as one sortable key.
    uint64_t TileSpanKey(const Piece& piece) const;

    NavMeshBuildSettings requested;
    float cellSize = 0.25f;
    float groundY = 0.0f;
    float agentRadius = 0.0f;
    glm::vec2 origin{0.0f};  // world x, z of cell (0, 0)'s corner
    int tileCells = 32;      // cells on a side of a tile
    int tilesX = 0, tilesZ = 0;
    glm::ivec2 walkMin{0}, walkMax{0};  // walkable cells: [walkMin, walkMax)

    struct Parts;  // the compressor, allocator and mesh process
    std::unique_ptr<Parts> parts;
    dtTileCache* cache = nullptr;
    dtNavMesh* navMesh = nullptr;
    bool tilesBuilt = false;
    int pendingRequests = 0;                 // obstacle requests since the last update
    std::vector<unsigned int> pendingTiles;  // tiles those requests touch
    bool failed = false;                     // a tile failed to build since the last report
};

}  // namespace engine
