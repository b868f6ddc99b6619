#include "engine/nav/NavMesh.h"

#include "engine/core/Debug.h"
#include "engine/nav/NavObstacleTracker.h"
#include "engine/nav/NavTileMesh.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshQuery.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

namespace engine {

namespace {

constexpr int MAX_PATH_POLYS = 512;
constexpr int MAX_CORNERS = 256;
constexpr int QUERY_NODES = 4096;
// A first look for the nearest polygon covers this much around the point (see FindNearestPolygon).
constexpr float NEAR_REACH = 0.5f;
constexpr int MAX_OBSTACLE_ROOM = 65535;

struct MeshState {
    std::unique_ptr<NavTileMesh> tiles;
    NavObstacleTracker obstacles;    // what the tiles are cut with
    dtNavMeshQuery* query = nullptr;
    uint64_t owner = 0;
    uint32_t obstacleLayers = 0;
    uint64_t version = 1;
};

MeshState& State() {
    static MeshState state;
    return state;
}

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

dtQueryFilter MakeFilter(uint32_t areaMask) {
    dtQueryFilter filter;
    filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xFFFFu));
    filter.setExcludeFlags(0);
    return filter;
}

// Room for what is there now and half as many again: a map's first mesh is asked for before the
// last of its border obstacles stand, and running out of room means building the whole mesh
// again. No more than that, though: the tile cache walks every place at each tile it rebuilds.
int ObstacleRoom(size_t shapes) { return static_cast<int>(std::min<size_t>(shapes + shapes / 2 + 256, MAX_OBSTACLE_ROOM)); }

void ClearState() {
    MeshState& s = State();
    dtFreeNavMeshQuery(s.query);
    s.query = nullptr;
    s.tiles.reset();
    s.obstacles.Clear();
    s.owner = 0;
    s.obstacleLayers = 0;
}

}  // namespace

bool NavMesh::HasMesh() { return State().query != nullptr; }
int NavMesh::GetPolygonCount() { return State().tiles ? State().tiles->CountPolygons() : 0; }
int NavMesh::GetTileCount() { return State().tiles ? State().tiles->GetTileCount() : 0; }
uint64_t NavMesh::GetOwner() { return State().owner; }
uint64_t NavMesh::GetVersion() { return State().version; }
dtNavMeshQuery* NavMesh::GetQuery() { return State().query; }
const dtNavMesh* NavMesh::GetMesh() { return State().tiles ? State().tiles->GetNavMesh() : nullptr; }

void NavMesh::Clear() {
    ClearState();
    ++State().version;
}

namespace {

// Builds every tile anew for the obstacles as they are now and installs the mesh. The version is
// left to the callers.
bool BuildTiles(const NavMeshBuildSettings& settings, uint32_t obstacleLayers, uint64_t owner) {
    MeshState& s = State();
    std::unique_ptr<NavTileMesh> tiles;
    // Obstacles wider than a tile take several places: when the first guess falls short, once
    // more with all the room there is.
    for (int room = -1;;) {
        ClearState();
        s.obstacles.Scan(obstacleLayers);
        if (room < 0) room = ObstacleRoom(s.obstacles.GetAddedCount());
        tiles = std::make_unique<NavTileMesh>();
        if (!tiles->Create(settings, room)) {
            ClearState();
            return false;
        }
        if (s.obstacles.Apply(*tiles)) break;
        if (room >= MAX_OBSTACLE_ROOM) {
            Debug::LogErrorFormat("NavMesh::Build: more obstacle pieces than the {} the tile cache can hold", MAX_OBSTACLE_ROOM);
            ClearState();
            return false;
        }
        room = MAX_OBSTACLE_ROOM;
    }
    // A tile that failed is logged and left out; the rest of the mesh still serves.
    const bool everyTile = tiles->BuildAllTiles();
    if (tiles->CountPolygons() == 0) {
        Debug::LogWarning("NavMesh::Build: nothing walkable is left on the surface");
        ClearState();
        return false;
    }
    s.query = dtAllocNavMeshQuery();
    if (s.query == nullptr || dtStatusFailed(s.query->init(tiles->GetNavMesh(), QUERY_NODES))) {
        Debug::LogError("NavMesh::Build: the Detour query failed");
        ClearState();
        return false;
    }
    s.tiles = std::move(tiles);
    s.owner = owner;
    s.obstacleLayers = obstacleLayers;
    return everyTile;
}

}  // namespace

bool NavMesh::Build(const NavMeshBuildSettings& settings, uint32_t obstacleLayers, uint64_t owner) {
    Clear();
    const bool built = BuildTiles(settings, obstacleLayers, owner);
    if (HasMesh()) ++State().version;
    return built;
}

bool NavMesh::Update(const NavMeshBuildSettings& settings, uint32_t obstacleLayers, uint64_t owner) {
    MeshState& s = State();
    ++s.version;
    if (!HasMesh() || s.owner != owner || s.obstacleLayers != obstacleLayers || !(s.tiles->GetSettings() == settings))
        return BuildTiles(settings, obstacleLayers, owner);
    s.obstacles.Scan(obstacleLayers);
    // Out of room for new obstacles: a fresh build sizes the cache for them.
    if (!s.obstacles.Apply(*s.tiles)) return BuildTiles(settings, obstacleLayers, owner);
    const bool rebuilt = s.tiles->Commit();
    if (s.tiles->CountPolygons() == 0) {
        Debug::LogWarning("NavMesh::Update: nothing walkable is left on the surface");
        ClearState();
        return false;
    }
    return rebuilt;
}

// The mesh is flat ground, so a polygon outside a box of NEAR_REACH around the point is farther
// than NEAR_REACH from it. When the small box finds one at least that near, it is the answer the
// whole reach would give, found among a few polygons of one or two tiles instead of many.
uint64_t NavMesh::FindNearestPolygon(const glm::vec3& point, const dtQueryFilter& filter, float nearest[3]) {
    dtNavMeshQuery* query = GetQuery();
    if (query == nullptr) return 0;
    const float nearExtents[3] = {NEAR_REACH, LOCATE_REACH, NEAR_REACH};
    dtPolyRef ref = 0;
    query->findNearestPoly(&point.x, nearExtents, &filter, &ref, nearest);
    if (ref != 0) {
        const float dx = nearest[0] - point.x, dy = nearest[1] - point.y, dz = nearest[2] - point.z;
        if (dx * dx + dy * dy + dz * dz <= NEAR_REACH * NEAR_REACH) return ref;
    }
    const float extents[3] = {LOCATE_REACH, LOCATE_REACH, LOCATE_REACH};
    ref = 0;
    query->findNearestPoly(&point.x, extents, &filter, &ref, nearest);
    return ref;
}

std::optional<NavMeshHit> NavMesh::SamplePosition(const glm::vec3& point, float maxDistance, uint32_t areaMask) {
    dtNavMeshQuery* query = GetQuery();
    if (query == nullptr || !Finite(point) || !(maxDistance >= 0.0f) || !std::isfinite(maxDistance)) return std::nullopt;
    const dtQueryFilter filter = MakeFilter(areaMask);
    const float extents[3] = {maxDistance, maxDistance, maxDistance};
    dtPolyRef ref = 0;
    float nearest[3];
    if (dtStatusFailed(query->findNearestPoly(&point.x, extents, &filter, &ref, nearest)) || ref == 0) return std::nullopt;
    const glm::vec3 at(nearest[0], nearest[1], nearest[2]);
    const float distance = glm::length(at - point);
    if (distance > maxDistance) return std::nullopt;
    return NavMeshHit{at, distance};
}

NavMeshPathStatus NavMesh::CalculatePath(const glm::vec3& source, const glm::vec3& target, uint32_t areaMask,
                                         std::vector<glm::vec3>& corners) {
    corners.clear();
    dtNavMeshQuery* query = GetQuery();
    if (query == nullptr || !Finite(source) || !Finite(target)) return NavMeshPathStatus::PathInvalid;
    const dtQueryFilter filter = MakeFilter(areaMask);
    float start[3], end[3];
    const dtPolyRef startRef = static_cast<dtPolyRef>(FindNearestPolygon(source, filter, start));
    const dtPolyRef endRef = static_cast<dtPolyRef>(FindNearestPolygon(target, filter, end));
    if (startRef == 0 || endRef == 0) return NavMeshPathStatus::PathInvalid;

    dtPolyRef path[MAX_PATH_POLYS];
    int pathCount = 0;
    const dtStatus status = query->findPath(startRef, endRef, start, end, &filter, path, &pathCount, MAX_PATH_POLYS);
    if (dtStatusFailed(status) || pathCount == 0) return NavMeshPathStatus::PathInvalid;
    const bool partial = path[pathCount - 1] != endRef || (status & DT_PARTIAL_RESULT) != 0;
    if (partial) query->closestPointOnPoly(path[pathCount - 1], end, end, nullptr);

    float straight[MAX_CORNERS * 3];
    int cornerCount = 0;
    query->findStraightPath(start, end, path, pathCount, straight, nullptr, nullptr, &cornerCount, MAX_CORNERS);
    for (int i = 0; i < cornerCount; ++i) corners.emplace_back(straight[i * 3], straight[i * 3 + 1], straight[i * 3 + 2]);
    return partial ? NavMeshPathStatus::PathPartial : NavMeshPathStatus::PathComplete;
}

}  // namespace engine
