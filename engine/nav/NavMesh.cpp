#include "engine/nav/NavMesh.h"

#include "engine/core/Debug.h"

#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourNavMeshQuery.h>
#include <Recast.h>
#include <RecastAlloc.h>

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <vector>

namespace engine {

namespace {

constexpr int MAX_PATH_POLYS = 512;
constexpr int MAX_CORNERS = 256;
constexpr int QUERY_NODES = 4096;
constexpr float CELL_HEIGHT = 0.1f;
constexpr float AGENT_HEIGHT = 2.0f;
constexpr float AGENT_CLIMB = 0.4f;
const float LOCATE_EXTENTS[3] = {3.0f, 3.0f, 3.0f};   // how far off the mesh a path end may lie

struct MeshState {
    dtNavMesh* mesh = nullptr;
    dtNavMeshQuery* query = nullptr;
    uint64_t version = 1;
    int polygons = 0;
};

MeshState& State() {
    static MeshState state;
    return state;
}

struct RecastDeleter {
    void operator()(rcHeightfield* p) const { rcFreeHeightField(p); }
    void operator()(rcCompactHeightfield* p) const { rcFreeCompactHeightfield(p); }
    void operator()(rcContourSet* p) const { rcFreeContourSet(p); }
    void operator()(rcPolyMesh* p) const { rcFreePolyMesh(p); }
};
template <typename T> using RecastPtr = std::unique_ptr<T, RecastDeleter>;

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

dtQueryFilter MakeFilter(uint32_t areaMask) {
    dtQueryFilter filter;
    filter.setIncludeFlags(static_cast<unsigned short>(areaMask & 0xFFFFu));
    filter.setExcludeFlags(0);
    return filter;
}

// Pushes a convex outline out by `distance` (mitred corners), so the agent's radius stays clear.
void OffsetConvex(const std::vector<glm::vec2>& outline, float distance, std::vector<glm::vec2>& out) {
    out.clear();
    const size_t n = outline.size();
    float area = 0.0f;
    for (size_t i = 0; i < n; ++i) {
        const glm::vec2 a = outline[i], b = outline[(i + 1) % n];
        area += a.x * b.y - b.x * a.y;
    }
    const float winding = area >= 0.0f ? 1.0f : -1.0f;
    auto outward = [&](size_t i) {
        const glm::vec2 edge = outline[(i + 1) % n] - outline[i];
        const float length = glm::length(edge);
        return length > 1e-6f ? glm::vec2(edge.y, -edge.x) * (winding / length) : glm::vec2(0.0f);
    };
    for (size_t i = 0; i < n; ++i) {
        const glm::vec2 before = outward((i + n - 1) % n), after = outward(i);
        const float join = 1.0f + glm::dot(before, after);
        out.push_back(outline[i] + (before + after) * (distance / std::max(join, 0.25f)));
    }
}

// Recast's big buffers (the heightfields, the region and contour work arrays) are the same size
// from one rebuild to the next; freeing them hands the pages back to the system, and taking them
// again costs a page fault per page. Large blocks are kept for the next build instead.
class RecastBlockCache {
public:
    static void* Alloc(size_t size, rcAllocHint /*hint*/) { return Instance().Take(size); }
    static void Free(void* ptr) { if (ptr != nullptr) Instance().Give(ptr); }
    static void Install() {
        static const bool installed = [] {
            rcAllocSetCustom(&RecastBlockCache::Alloc, &RecastBlockCache::Free);
            return true;
        }();
        (void)installed;
    }

private:
    static constexpr size_t HEADER = alignof(std::max_align_t) > sizeof(size_t) ? alignof(std::max_align_t) : sizeof(size_t);
    static constexpr size_t LARGE = 64 * 1024;
    static constexpr size_t MAX_KEPT = 16;
    static constexpr size_t MAX_KEPT_BYTES = 64 * 1024 * 1024;

    static RecastBlockCache& Instance() {
        static auto* cache = new RecastBlockCache();   // never freed: Recast may free during exit
        return *cache;
    }
    static size_t& SizeOf(void* block) { return *static_cast<size_t*>(block); }

    void* Take(size_t size) {
        void* block = nullptr;
        if (size >= LARGE) {
            std::lock_guard<std::mutex> lock(mutex);
            // The smallest kept block that fits without wasting more than its own size.
            size_t best = kept.size();
            for (size_t i = 0; i < kept.size(); ++i) {
                const size_t have = SizeOf(kept[i]);
                if (have >= size && have <= size * 2 && (best == kept.size() || have < SizeOf(kept[best]))) best = i;
            }
            if (best != kept.size()) {
                block = kept[best];
                keptBytes -= SizeOf(block);
                kept.erase(kept.begin() + static_cast<std::ptrdiff_t>(best));
            }
        }
        if (block == nullptr) {
            block = std::malloc(size + HEADER);
            if (block == nullptr) return nullptr;
            SizeOf(block) = size;
        }
        return static_cast<char*>(block) + HEADER;
    }

    void Give(void* ptr) {
        void* block = static_cast<char*>(ptr) - HEADER;
        const size_t size = SizeOf(block);
        if (size >= LARGE) {
            std::lock_guard<std::mutex> lock(mutex);
            if (kept.size() < MAX_KEPT && keptBytes + size <= MAX_KEPT_BYTES) {
                kept.push_back(block);
                keptBytes += size;
                return;
            }
        }
        std::free(block);
    }

    std::mutex mutex;
    std::vector<void*> kept;
    size_t keptBytes = 0;
};

bool Fail(const char* step) {
    Debug::LogErrorFormat("NavMesh::Build: {} failed", step);
    return false;
}

}  // namespace

bool NavMesh::HasMesh() { return State().query != nullptr; }
int NavMesh::GetPolygonCount() { return State().polygons; }
uint64_t NavMesh::GetVersion() { return State().version; }
dtNavMeshQuery* NavMesh::GetQuery() { return State().query; }
const dtNavMesh* NavMesh::GetMesh() { return State().mesh; }

void NavMesh::Clear() {
    MeshState& s = State();
    dtFreeNavMeshQuery(s.query);
    dtFreeNavMesh(s.mesh);
    s.query = nullptr;
    s.mesh = nullptr;
    s.polygons = 0;
    ++s.version;
}

bool NavMesh::Build(const NavMeshBuildSettings& settings, const std::vector<std::vector<glm::vec2>>& footprints) {
    Clear();
    RecastBlockCache::Install();
    const float voxel = std::clamp(settings.VoxelSize, 0.05f, 1.0f);
    const glm::vec2 lo = glm::min(settings.Min, settings.Max), hi = glm::max(settings.Min, settings.Max);
    if (!(hi.x - lo.x > voxel) || !(hi.y - lo.y > voxel) || !std::isfinite(hi.x - lo.x) || !std::isfinite(hi.y - lo.y)) {
        Debug::LogError("NavMesh::Build: the ground rectangle is empty or not finite");
        return false;
    }
    const float y = settings.GroundHeight;
    // The agent's radius is kept clear by growing the obstacles and shrinking the ground, which
    // is exact for these flat shapes and much cheaper than eroding the voxels.
    const float radius = std::max(settings.AgentRadius, 0.0f);
    const glm::vec2 walkLo = lo + radius, walkHi = hi - radius;
    if (!(walkHi.x - walkLo.x > voxel) || !(walkHi.y - walkLo.y > voxel)) {
        Debug::LogWarning("NavMesh::Build: nothing walkable is left on the surface");
        return false;
    }

    rcContext ctx(false);
    rcConfig cfg{};
    cfg.cs = voxel;
    cfg.ch = CELL_HEIGHT;
    cfg.walkableSlopeAngle = 45.0f;
    cfg.walkableHeight = static_cast<int>(std::ceil(AGENT_HEIGHT / cfg.ch));
    cfg.walkableClimb = static_cast<int>(std::floor(AGENT_CLIMB / cfg.ch));
    cfg.walkableRadius = 0;
    cfg.maxEdgeLen = static_cast<int>(12.0f / cfg.cs);
    cfg.maxSimplificationError = 1.3f;
    cfg.minRegionArea = 4;        // keep small pockets between obstacles reachable
    cfg.mergeRegionArea = 400;
    cfg.maxVertsPerPoly = 6;
    cfg.bmin[0] = lo.x; cfg.bmin[1] = y - 1.0f; cfg.bmin[2] = lo.y;
    cfg.bmax[0] = hi.x; cfg.bmax[1] = y + 1.0f; cfg.bmax[2] = hi.y;
    rcCalcGridSize(cfg.bmin, cfg.bmax, cfg.cs, &cfg.width, &cfg.height);

    RecastPtr<rcHeightfield> solid(rcAllocHeightfield());
    if (!solid || !rcCreateHeightfield(&ctx, *solid, cfg.width, cfg.height, cfg.bmin, cfg.bmax, cfg.cs, cfg.ch))
        return Fail("the heightfield");
    // The ground rectangle: two upward-facing triangles.
    const float verts[12] = {walkLo.x, y, walkLo.y, walkLo.x, y, walkHi.y, walkHi.x, y, walkHi.y, walkHi.x, y, walkLo.y};
    const int tris[6] = {0, 1, 2, 0, 2, 3};
    const unsigned char areas[2] = {RC_WALKABLE_AREA, RC_WALKABLE_AREA};
    if (!rcRasterizeTriangles(&ctx, verts, 4, tris, areas, 2, *solid, cfg.walkableClimb)) return Fail("rasterising");

    RecastPtr<rcCompactHeightfield> chf(rcAllocCompactHeightfield());
    if (!chf || !rcBuildCompactHeightfield(&ctx, cfg.walkableHeight, cfg.walkableClimb, *solid, *chf))
        return Fail("the compact heightfield");
    solid.reset();

    std::vector<glm::vec2> grown;
    std::vector<float> polygon;
    for (const auto& footprint : footprints) {
        if (footprint.size() < 3) continue;
        OffsetConvex(footprint, radius, grown);
        polygon.clear();
        for (const glm::vec2& p : grown) polygon.insert(polygon.end(), {p.x, y, p.y});
        rcMarkConvexPolyArea(&ctx, polygon.data(), static_cast<int>(grown.size()), y - 1.0f, y + 1.0f, RC_NULL_AREA, *chf);
    }
    // Monotone regions build in half the time of watershed ones; on open flat ground with box
    // and round cut-outs the longer polygons they give change no path after straightening.
    if (!rcBuildRegionsMonotone(&ctx, *chf, 0, cfg.minRegionArea, cfg.mergeRegionArea)) return Fail("the regions");

    RecastPtr<rcContourSet> contours(rcAllocContourSet());
    if (!contours || !rcBuildContours(&ctx, *chf, cfg.maxSimplificationError, cfg.maxEdgeLen, *contours))
        return Fail("the contours");
    RecastPtr<rcPolyMesh> polys(rcAllocPolyMesh());
    if (!polys || !rcBuildPolyMesh(&ctx, *contours, cfg.maxVertsPerPoly, *polys)) return Fail("the polygons");
    if (polys->npolys == 0 || polys->nverts == 0) {
        Debug::LogWarning("NavMesh::Build: nothing walkable is left on the surface");
        return false;
    }
    for (int i = 0; i < polys->npolys; ++i) {
        // Area 0 is "Walkable"; the flags are the area mask bit the queries filter on.
        polys->areas[i] = 0;
        polys->flags[i] = 1;
    }

    dtNavMeshCreateParams params{};
    params.verts = polys->verts;
    params.vertCount = polys->nverts;
    params.polys = polys->polys;
    params.polyAreas = polys->areas;
    params.polyFlags = polys->flags;
    params.polyCount = polys->npolys;
    params.nvp = polys->nvp;
    params.walkableHeight = AGENT_HEIGHT;
    params.walkableRadius = settings.AgentRadius;
    params.walkableClimb = AGENT_CLIMB;
    std::copy(polys->bmin, polys->bmin + 3, params.bmin);
    std::copy(polys->bmax, polys->bmax + 3, params.bmax);
    params.cs = cfg.cs;
    params.ch = cfg.ch;
    params.buildBvTree = true;
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&params, &data, &dataSize)) return Fail("the Detour data");

    MeshState& s = State();
    s.mesh = dtAllocNavMesh();
    if (s.mesh == nullptr || dtStatusFailed(s.mesh->init(data, dataSize, DT_TILE_FREE_DATA))) {
        if (s.mesh == nullptr) dtFree(data);
        Clear();
        return Fail("the Detour mesh");
    }
    s.query = dtAllocNavMeshQuery();
    if (s.query == nullptr || dtStatusFailed(s.query->init(s.mesh, QUERY_NODES))) {
        Clear();
        return Fail("the Detour query");
    }
    s.polygons = polys->npolys;
    ++s.version;
    return true;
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
    dtPolyRef startRef = 0, endRef = 0;
    float start[3], end[3];
    query->findNearestPoly(&source.x, LOCATE_EXTENTS, &filter, &startRef, start);
    query->findNearestPoly(&target.x, LOCATE_EXTENTS, &filter, &endRef, end);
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
