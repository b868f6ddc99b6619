#include "engine/nav/NavTileMesh.h"

#include "engine/core/Debug.h"

#include <DetourAlloc.h>
#include <DetourNavMesh.h>
#include <DetourNavMeshBuilder.h>
#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <numeric>

namespace engine {

namespace {

constexpr float CELL_HEIGHT = 0.1f;
constexpr float AGENT_HEIGHT = 2.0f;
constexpr float AGENT_CLIMB = 0.4f;
constexpr float MAX_SIMPLIFICATION_ERROR = 1.3f;
constexpr float DEFAULT_TILE_SIZE = 6.0f;
constexpr int MIN_TILE_CELLS = 16;
constexpr int MAX_TILE_CELLS = 255;  // a layer's sides are bytes
// The tile cache takes at most 64 obstacle requests, and rebuilds at most 64 distinct tiles, per
// batch; the tiles past the second limit would keep their old mesh without a word.
constexpr int MAX_BATCH_REQUESTS = 64;
constexpr size_t MAX_BATCH_TILES = 64;
constexpr int MAX_UPDATE_CALLS = 4 * (MAX_BATCH_REQUESTS + static_cast<int>(MAX_BATCH_TILES));
// Polygon references have 32 bits; the salt keeps 10 and tiles and polygons share the rest.
constexpr int TILE_AND_POLY_BITS = 22;
constexpr int MAX_TILE_BITS = 12;
constexpr int MAX_OBSTACLES = 65535;   // obstacle references keep 16 bits for the index
constexpr float OBSTACLE_BAND = 1.0f;  // metres above and below the ground an obstacle spans
// A piece narrower than this share of a tile touches at most two tiles a side, four in all
// (the tile cache applies an obstacle to its first eight tiles only).
constexpr float MAX_PIECE_SHARE = 0.9f;
// The tile cache reaches a turned box's cells through a square of this many half sides.
constexpr float TURNED_BOX_REACH = 1.41f;

// Recast's neighbour order: -x, +z, +x, -z.
constexpr int DIR_X[4] = {-1, 0, 1, 0};
constexpr int DIR_Z[4] = {0, 1, 0, -1};

int CeilLog2(unsigned int value) {
    int bits = 0;
    while ((1u << bits) < value) ++bits;
    return bits;
}

// Layers are stored as they are: a flat tile's layer is a few kilobytes, and copying it costs
// less than any compression would on the rebuilds that matter.
class StoredLayers final : public dtTileCacheCompressor {
public:
    // While obstacles are only being recorded, before every tile's first build, the tile cache's
    // rebuilds stop here: a layer that can't be read builds nothing, and the obstacle is still
    // recorded as placed.
    bool deferring = true;

    int maxCompressedSize(const int bufferSize) override { return bufferSize; }
    dtStatus compress(const unsigned char* buffer, const int bufferSize, unsigned char* compressed, const int maxSize,
                      int* compressedSize) override {
        if (bufferSize > maxSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(compressed, buffer, static_cast<size_t>(bufferSize));
        *compressedSize = bufferSize;
        return DT_SUCCESS;
    }
    dtStatus decompress(const unsigned char* compressed, const int compressedSize, unsigned char* buffer,
                        const int maxBufferSize, int* bufferSize) override {
        if (deferring) return DT_FAILURE;
        if (compressedSize > maxBufferSize) return DT_FAILURE | DT_BUFFER_TOO_SMALL;
        std::memcpy(buffer, compressed, static_cast<size_t>(compressedSize));
        *bufferSize = compressedSize;
        return DT_SUCCESS;
    }
};

// The scratch memory of one tile build, handed out from one block and all taken back when the
// next build starts. A build that needs more gets it from malloc, and the block grows to fit.
class TileScratch final : public dtTileCacheAlloc {
public:
    ~TileScratch() override {
        reset();
        std::free(block);
    }
    void reset() override {
        for (void* p : overflow) std::free(p);
        overflow.clear();
        if (used > capacity) {
            std::free(block);
            capacity = used + used / 2;
            block = static_cast<unsigned char*>(std::malloc(capacity));
            if (block == nullptr) capacity = 0;
        }
        top = 0;
        used = 0;
    }
    void* alloc(const size_t size) override {
        const size_t rounded = (size + 15) & ~static_cast<size_t>(15);
        used += rounded;
        if (top + rounded <= capacity) {
            void* p = block + top;
            top += rounded;
            return p;
        }
        void* p = std::malloc(size);
        if (p != nullptr) overflow.push_back(p);
        return p;
    }
    void free(void* /*ptr*/) override {}  // taken back all at once by reset

private:
    unsigned char* block = nullptr;
    size_t capacity = 0, top = 0, used = 0;
    std::vector<void*> overflow;
};

// Every polygon is of the one walkable area (0, "Walkable") and carries its mask bit.
class WalkableArea final : public dtTileCacheMeshProcess {
public:
    void process(dtNavMeshCreateParams* params, unsigned char* polyAreas, unsigned short* polyFlags) override {
        for (int i = 0; i < params->polyCount; ++i) {
            polyAreas[i] = 0;
            polyFlags[i] = 1;
        }
    }
};

}  // namespace

struct NavTileMesh::Parts {
    StoredLayers layers;
    TileScratch scratch;
    WalkableArea areas;
};

// One tile-cache obstacle: a cylinder, an axis-aligned box or a turned box.
struct NavTileMesh::Piece {
    enum class Kind { Cylinder, Box, TurnedBox } kind = Kind::Box;
    glm::vec2 center{0.0f};
    glm::vec2 half{0.0f};  // boxes
    float angle = 0.0f;    // turned boxes, radians counter-clockwise in (x, z)
    float radius = 0.0f;   // cylinders
};

NavTileMesh::NavTileMesh() : parts(std::make_unique<Parts>()) {}

NavTileMesh::~NavTileMesh() {
    dtFreeTileCache(cache);
    dtFreeNavMesh(navMesh);
}

bool NavTileMesh::Create(const NavMeshBuildSettings& settings, int obstacleCapacity) {
    requested = settings;
    cellSize = std::clamp(settings.VoxelSize, 0.05f, 1.0f);
    const glm::vec2 lo = glm::min(settings.Min, settings.Max), hi = glm::max(settings.Min, settings.Max);
    if (!(hi.x - lo.x > cellSize) || !(hi.y - lo.y > cellSize) || !std::isfinite(hi.x - lo.x) ||
        !std::isfinite(hi.y - lo.y) || !std::isfinite(settings.GroundHeight)) {
        Debug::LogError("NavMesh::Build: the ground rectangle is empty or not finite");
        return false;
    }
    groundY = settings.GroundHeight;
    // The agent's radius is kept clear by growing the obstacles and shrinking the ground, which
    // is exact for these flat shapes and much cheaper than eroding the cells.
    agentRadius = std::max(settings.AgentRadius, 0.0f);
    const glm::vec2 walkLo = lo + agentRadius, walkHi = hi - agentRadius;
    if (!(walkHi.x - walkLo.x > cellSize) || !(walkHi.y - walkLo.y > cellSize)) {
        Debug::LogWarning("NavMesh::Build: nothing walkable is left on the surface");
        return false;
    }
    origin = lo;
    const glm::ivec2 grid(static_cast<int>((hi.x - lo.x) / cellSize + 0.5f),
                          static_cast<int>((hi.y - lo.y) / cellSize + 0.5f));
    // A cell is ground when the walkable rectangle covers any of it, as rasterising it would.
    walkMin = glm::clamp(glm::ivec2(glm::floor((walkLo - lo) / cellSize)), glm::ivec2(0), grid);
    walkMax = glm::clamp(glm::ivec2(glm::ceil((walkHi - lo) / cellSize)), glm::ivec2(0), grid);

    const float tileSize =
        std::isfinite(settings.TileSize) && settings.TileSize > 0.0f ? settings.TileSize : DEFAULT_TILE_SIZE;
    tileCells =
        static_cast<int>(std::clamp(std::round(tileSize / cellSize), float(MIN_TILE_CELLS), float(MAX_TILE_CELLS)));
    tilesX = (grid.x + tileCells - 1) / tileCells;
    tilesZ = (grid.y + tileCells - 1) / tileCells;
    const int tileBits = CeilLog2(static_cast<unsigned int>(tilesX * tilesZ));
    if (tileBits > MAX_TILE_BITS) {
        Debug::LogErrorFormat("NavMesh::Build: the ground needs {} tiles, more than {} fit; use larger tiles",
                              tilesX * tilesZ, 1 << MAX_TILE_BITS);
        return false;
    }

    dtTileCacheParams cacheParams{};
    cacheParams.orig[0] = lo.x;
    cacheParams.orig[1] = groundY;
    cacheParams.orig[2] = lo.y;
    cacheParams.cs = cellSize;
    cacheParams.ch = CELL_HEIGHT;
    cacheParams.width = tileCells;
    cacheParams.height = tileCells;
    cacheParams.walkableHeight = AGENT_HEIGHT;
    cacheParams.walkableRadius = agentRadius;
    cacheParams.walkableClimb = AGENT_CLIMB;
    cacheParams.maxSimplificationError = MAX_SIMPLIFICATION_ERROR;
    cacheParams.maxTiles = tilesX * tilesZ;
    cacheParams.maxObstacles = std::clamp(obstacleCapacity, 64, MAX_OBSTACLES);
    cache = dtAllocTileCache();
    if (cache == nullptr || dtStatusFailed(cache->init(&cacheParams, &parts->scratch, &parts->layers, &parts->areas))) {
        Debug::LogError("NavMesh::Build: the Detour tile cache failed");
        return false;
    }
    dtNavMeshParams meshParams{};
    std::copy(cacheParams.orig, cacheParams.orig + 3, meshParams.orig);
    meshParams.tileWidth = static_cast<float>(tileCells) * cellSize;
    meshParams.tileHeight = meshParams.tileWidth;
    meshParams.maxTiles = tilesX * tilesZ;
    meshParams.maxPolys = 1 << (TILE_AND_POLY_BITS - tileBits);
    navMesh = dtAllocNavMesh();
    if (navMesh == nullptr || dtStatusFailed(navMesh->init(&meshParams))) {
        Debug::LogError("NavMesh::Build: the Detour mesh failed");
        return false;
    }
    return AddLayers();
}

// The ground is flat, so each tile's layer is written directly: one height, the walkable cells,
// and for each cell its walkable neighbours (inside the tile) and portals (across its edge).
bool NavTileMesh::AddLayers() {
    const int side = tileCells;
    const size_t cells = static_cast<size_t>(side) * static_cast<size_t>(side);
    std::vector<unsigned char> heights(cells, 0), areas(cells), cons(cells);
    // The walkable cells are a rectangle, so whether a cell is walkable, and which of its
    // neighbours are, splits into a part for its column (-x, +x) and one for its row (+z, -z).
    std::vector<unsigned char> columnWalks(static_cast<size_t>(side)), columnLinks(static_cast<size_t>(side));
    std::vector<unsigned char> rowWalks(static_cast<size_t>(side)), rowLinks(static_cast<size_t>(side));
    auto axis = [side](int walkFrom, int walkTo, int dirBefore, int dirAfter, std::vector<unsigned char>& walks,
                       std::vector<unsigned char>& links) {
        for (int i = 0; i < side; ++i) {
            walks[static_cast<size_t>(i)] = i >= walkFrom && i < walkTo;
            unsigned char bits = 0;
            if (i - 1 >= walkFrom && i - 1 < walkTo)
                bits |= static_cast<unsigned char>(1u << (i > 0 ? dirBefore : dirBefore + 4));
            if (i + 1 >= walkFrom && i + 1 < walkTo)
                bits |= static_cast<unsigned char>(1u << (i + 1 < side ? dirAfter : dirAfter + 4));
            links[static_cast<size_t>(i)] = bits;
        }
    };
    for (int tz = 0; tz < tilesZ; ++tz) {
        for (int tx = 0; tx < tilesX; ++tx) {
            const glm::ivec2 first(tx * side, tz * side);
            const glm::ivec2 walkFrom = walkMin - first, walkTo = walkMax - first;  // in the tile's cells
            const glm::ivec2 lo = glm::max(walkFrom, glm::ivec2(0)), hi = glm::min(walkTo, glm::ivec2(side));
            if (hi.x <= lo.x || hi.y <= lo.y) continue;  // no ground in this tile
            axis(walkFrom.x, walkTo.x, 0, 2, columnWalks, columnLinks);
            axis(walkFrom.y, walkTo.y, 3, 1, rowWalks, rowLinks);
            for (int z = 0; z < side; ++z) {
                unsigned char* areaRow = &areas[static_cast<size_t>(z * side)];
                unsigned char* conRow = &cons[static_cast<size_t>(z * side)];
                const bool rowWalkable = rowWalks[static_cast<size_t>(z)] != 0;
                for (int x = 0; x < side; ++x) {
                    const bool walkable = rowWalkable && columnWalks[static_cast<size_t>(x)] != 0;
                    areaRow[x] = walkable ? DT_TILECACHE_WALKABLE_AREA : DT_TILECACHE_NULL_AREA;
                    conRow[x] = walkable ? static_cast<unsigned char>(columnLinks[static_cast<size_t>(x)] |
                                                                      rowLinks[static_cast<size_t>(z)])
                                         : 0;
                }
            }
            dtTileCacheLayerHeader header{};
            header.magic = DT_TILECACHE_MAGIC;
            header.version = DT_TILECACHE_VERSION;
            header.tx = tx;
            header.ty = tz;
            header.tlayer = 0;
            header.bmin[0] = origin.x + static_cast<float>(first.x) * cellSize;
            header.bmin[1] = groundY;
            header.bmin[2] = origin.y + static_cast<float>(first.y) * cellSize;
            header.bmax[0] = header.bmin[0] + static_cast<float>(side) * cellSize;
            header.bmax[1] = groundY;
            header.bmax[2] = header.bmin[2] + static_cast<float>(side) * cellSize;
            header.hmin = 0;
            header.hmax = 0;
            header.width = static_cast<unsigned char>(side);
            header.height = static_cast<unsigned char>(side);
            header.minx = static_cast<unsigned char>(lo.x);
            header.maxx = static_cast<unsigned char>(hi.x - 1);
            header.miny = static_cast<unsigned char>(lo.y);
            header.maxy = static_cast<unsigned char>(hi.y - 1);
            unsigned char* data = nullptr;
            int dataSize = 0;
            if (dtStatusFailed(dtBuildTileCacheLayer(&parts->layers, &header, heights.data(), areas.data(), cons.data(),
                                                     &data, &dataSize))) {
                Debug::LogError("NavMesh::Build: a ground layer could not be stored");
                return false;
            }
            if (dtStatusFailed(cache->addTile(data, dataSize, DT_COMPRESSEDTILE_FREE_DATA, nullptr))) {
                dtFree(data);
                Debug::LogError("NavMesh::Build: the tile cache refused a ground layer");
                return false;
            }
        }
    }
    return true;
}

glm::vec2 NavTileMesh::ReachOf(const Piece& piece) {
    // The bounds the tile cache gives the obstacle, a hair wider so no tile is missed here.
    glm::vec2 reach = piece.half;
    if (piece.kind == Piece::Kind::Cylinder) reach = glm::vec2(piece.radius);
    if (piece.kind == Piece::Kind::TurnedBox)
        reach = glm::vec2(TURNED_BOX_REACH * std::max(piece.half.x, piece.half.y));
    return reach + 1e-3f;
}

uint64_t NavTileMesh::TileSpanKey(const Piece& piece) const {
    const float tileSize = static_cast<float>(tileCells) * cellSize;
    const glm::vec2 reach = ReachOf(piece);
    auto tile = [&](float at, float from, int count) {
        return static_cast<uint64_t>(std::clamp(static_cast<int>(std::floor((at - from) / tileSize)), 0, count - 1));
    };
    const uint64_t first = tile(piece.center.y - reach.y, origin.y, tilesZ) * static_cast<uint64_t>(tilesX) +
                           tile(piece.center.x - reach.x, origin.x, tilesX);
    const uint64_t last = tile(piece.center.y + reach.y, origin.y, tilesZ) * static_cast<uint64_t>(tilesX) +
                          tile(piece.center.x + reach.x, origin.x, tilesX);
    return (first << 32) | last;
}

bool NavTileMesh::AddShapes(std::span<const WorldFootprintShape> shapes, std::vector<RefRange>& ranges,
                            std::vector<NavObstacleRef>& refs) {
    struct Pending {
        Piece piece;
        uint32_t shape = 0;
        uint64_t tiles = 0;
    };
    const float trim = 0.5f * cellSize;
    const float maxSpan = MAX_PIECE_SHARE * static_cast<float>(tileCells) * cellSize;
    std::vector<Pending> pending;
    pending.reserve(shapes.size());
    std::vector<Piece> pieces;
    for (size_t i = 0; i < shapes.size(); ++i) {
        pieces.clear();
        SplitShape(shapes[i], trim, maxSpan, pieces);
        for (const Piece& piece : pieces) pending.push_back({piece, static_cast<uint32_t>(i), TileSpanKey(piece)});
    }
    // Obstacles over the same tiles go in one batch, so each batch rebuilds as few tiles as can be.
    std::stable_sort(pending.begin(), pending.end(),
                     [](const Pending& a, const Pending& b) { return a.tiles < b.tiles; });
    std::vector<std::pair<uint32_t, NavObstacleRef>> added;
    added.reserve(pending.size());
    bool fitted = true;
    for (const Pending& p : pending) {
        NavObstacleRef ref = 0;
        if (!AddPiece(p.piece, ref)) {
            fitted = false;
            break;
        }
        if (ref != 0) added.emplace_back(p.shape, ref);
    }
    std::stable_sort(added.begin(), added.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    size_t next = 0;
    for (size_t i = 0; i < shapes.size(); ++i) {
        RefRange range{static_cast<uint32_t>(refs.size()), 0};
        for (; next < added.size() && added[next].first == i; ++next) refs.push_back(added[next].second);
        range.Count = static_cast<uint32_t>(refs.size()) - range.First;
        ranges.push_back(range);
    }
    return fitted;
}

// The tile cache marks every cell an obstacle touches; the whole-mesh build marked the cells
// whose centre it covers. Trimming half a cell off each side marks the same cells again.
void NavTileMesh::SplitShape(const WorldFootprintShape& shape, float trim, float maxSpan,
                             std::vector<Piece>& out) const {
    if (!std::isfinite(shape.center.x) || !std::isfinite(shape.center.y)) return;
    auto addBoxes = [&](glm::vec2 center, glm::vec2 half, float angle, bool turned) {
        // Turned boxes are reached through a wider square: split them finer.
        const float span = turned ? maxSpan / TURNED_BOX_REACH : maxSpan;
        const int nx = std::max(1, static_cast<int>(std::ceil(2.0f * half.x / span)));
        const int nz = std::max(1, static_cast<int>(std::ceil(2.0f * half.y / span)));
        const glm::vec2 pieceHalf(half.x / static_cast<float>(nx), half.y / static_cast<float>(nz));
        const glm::vec2 trimmed = pieceHalf - trim;
        if (!(trimmed.x > 0.0f) || !(trimmed.y > 0.0f)) return;  // covers no cell's centre
        const float c = std::cos(angle), s = std::sin(angle);
        for (int iz = 0; iz < nz; ++iz) {
            for (int ix = 0; ix < nx; ++ix) {
                const glm::vec2 local(-half.x + pieceHalf.x * static_cast<float>(2 * ix + 1),
                                      -half.y + pieceHalf.y * static_cast<float>(2 * iz + 1));
                Piece piece;
                piece.kind = turned ? Piece::Kind::TurnedBox : Piece::Kind::Box;
                piece.center = center + glm::vec2(c * local.x - s * local.y, s * local.x + c * local.y);
                piece.half = trimmed;
                piece.angle = angle;
                out.push_back(piece);
            }
        }
    };
    if (shape.kind == FootprintShape::Kind::Circle) {
        const float r = shape.radius + agentRadius;
        if (!(r > 0.0f) || !std::isfinite(r)) return;
        if (2.0f * r < maxSpan) {
            if (r - trim <= 0.0f) return;
            Piece piece;
            piece.kind = Piece::Kind::Cylinder;
            piece.center = shape.center;
            piece.radius = r - trim;
            out.push_back(piece);
            return;
        }
        // A cylinder wider than a tile can't be split into cylinders: strips of boxes two cells
        // high cover it, each as wide as the circle is within its rows.
        const int strips = static_cast<int>(std::ceil(r / cellSize));
        const float stripHeight = 2.0f * r / static_cast<float>(strips);
        for (int k = 0; k < strips; ++k) {
            const float z0 = -r + stripHeight * static_cast<float>(k), z1 = z0 + stripHeight;
            const float nearest = z0 <= 0.0f && z1 >= 0.0f ? 0.0f : std::min(std::abs(z0), std::abs(z1));
            const float halfWidth = std::sqrt(std::max(r * r - nearest * nearest, 0.0f));
            addBoxes(shape.center + glm::vec2(0.0f, (z0 + z1) * 0.5f), glm::vec2(halfWidth, stripHeight * 0.5f), 0.0f,
                     false);
        }
        return;
    }
    glm::vec2 half = shape.halfExtents + agentRadius;
    if (!std::isfinite(half.x) || !std::isfinite(half.y) || !std::isfinite(shape.angle)) return;
    const float c = std::cos(shape.angle), s = std::sin(shape.angle);
    if (std::abs(s * c) < 1e-4f) {
        // Turned by a multiple of a right angle: an axis-aligned box.
        if (std::abs(s) > std::abs(c)) std::swap(half.x, half.y);
        addBoxes(shape.center, half, 0.0f, false);
    } else {
        addBoxes(shape.center, half, shape.angle, true);
    }
}

bool NavTileMesh::AddPiece(const Piece& piece, NavObstacleRef& ref) {
    ref = 0;
    const glm::vec2 reach = ReachOf(piece);
    const float bmin[3] = {piece.center.x - reach.x, groundY - OBSTACLE_BAND, piece.center.y - reach.y};
    const float bmax[3] = {piece.center.x + reach.x, groundY + OBSTACLE_BAND, piece.center.y + reach.y};
    unsigned int touched[2 * DT_MAX_TOUCHED_TILES];
    int touchedCount = 0;
    cache->queryTiles(bmin, bmax, touched, &touchedCount, 2 * DT_MAX_TOUCHED_TILES);
    if (touchedCount == 0) return true;  // off the ground
    MakeRoomFor(touched, touchedCount);

    auto add = [&] {
        switch (piece.kind) {
            case Piece::Kind::Cylinder: {
                const float pos[3] = {piece.center.x, groundY - OBSTACLE_BAND, piece.center.y};
                return cache->addObstacle(pos, piece.radius, 2.0f * OBSTACLE_BAND, &ref);
            }
            case Piece::Kind::Box: {
                const float lo[3] = {piece.center.x - piece.half.x, groundY - OBSTACLE_BAND,
                                     piece.center.y - piece.half.y};
                const float hi[3] = {piece.center.x + piece.half.x, groundY + OBSTACLE_BAND,
                                     piece.center.y + piece.half.y};
                return cache->addBoxObstacle(lo, hi, &ref);
            }
            case Piece::Kind::TurnedBox: {
                const float center[3] = {piece.center.x, groundY, piece.center.y};
                const float half[3] = {piece.half.x, OBSTACLE_BAND, piece.half.y};
                // The tile cache turns the other way round.
                return cache->addBoxObstacle(center, half, -piece.angle, &ref);
            }
        }
        return static_cast<dtStatus>(DT_FAILURE);
    };
    dtStatus status = add();
    if (dtStatusFailed(status) && dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) {
        Flush();
        status = add();
    }
    if (dtStatusFailed(status)) {
        ref = 0;
        return false;
    }
    ++pendingRequests;
    NoteTiles(touched, touchedCount);
    return true;
}

void NavTileMesh::RemoveObstacles(std::span<const NavObstacleRef> refs) {
    for (NavObstacleRef ref : refs) {
        const dtTileCacheObstacle* obstacle = cache->getObstacleByRef(ref);
        if (obstacle == nullptr) continue;
        unsigned int touched[DT_MAX_TOUCHED_TILES];
        const int touchedCount = obstacle->ntouched;
        std::copy(obstacle->touched, obstacle->touched + touchedCount, touched);
        MakeRoomFor(touched, touchedCount);
        dtStatus status = cache->removeObstacle(ref);
        if (dtStatusFailed(status) && dtStatusDetail(status, DT_BUFFER_TOO_SMALL)) {
            Flush();
            status = cache->removeObstacle(ref);
        }
        if (dtStatusFailed(status)) continue;
        ++pendingRequests;
        NoteTiles(touched, touchedCount);
    }
}

void NavTileMesh::MakeRoomFor(const unsigned int* tiles, int count) {
    size_t added = 0;
    for (int i = 0; i < count; ++i)
        if (std::find(pendingTiles.begin(), pendingTiles.end(), tiles[i]) == pendingTiles.end()) ++added;
    if (pendingRequests + 1 > MAX_BATCH_REQUESTS || pendingTiles.size() + added > MAX_BATCH_TILES) Flush();
}

void NavTileMesh::NoteTiles(const unsigned int* tiles, int count) {
    for (int i = 0; i < count; ++i)
        if (std::find(pendingTiles.begin(), pendingTiles.end(), tiles[i]) == pendingTiles.end())
            pendingTiles.push_back(tiles[i]);
}

void NavTileMesh::Flush() {
    bool upToDate = pendingRequests == 0;
    for (int calls = 0; !upToDate; ++calls) {
        if (calls == MAX_UPDATE_CALLS) {
            Debug::LogError("NavMesh: the tile cache did not finish its update");
            failed = true;
            break;
        }
        const dtStatus status = cache->update(0.0f, navMesh, &upToDate);
        // Before the first build every rebuild is cut short on purpose.
        if (dtStatusFailed(status) && tilesBuilt) failed = true;
    }
    pendingRequests = 0;
    pendingTiles.clear();
}

bool NavTileMesh::BuildAllTiles() {
    Flush();
    parts->layers.deferring = false;
    tilesBuilt = true;
    failed = false;
    // The tile cache's own tile build looks through every obstacle place for the obstacles of the
    // tile, which on a map of a thousand obstacles costs more than marking them. The obstacles are
    // sorted by the tiles they touch once, and each tile is built as the tile cache builds it.
    std::vector<std::vector<const dtTileCacheObstacle*>> byTile(static_cast<size_t>(tilesX * tilesZ));
    std::vector<std::pair<dtCompressedTileRef, int>> tileOf;
    tileOf.reserve(byTile.size());
    for (int tz = 0; tz < tilesZ; ++tz)
        for (int tx = 0; tx < tilesX; ++tx)
            if (const dtCompressedTile* tile = cache->getTileAt(tx, tz, 0))
                tileOf.emplace_back(cache->getTileRef(tile), tz * tilesX + tx);
    std::sort(tileOf.begin(), tileOf.end());
    for (int i = 0; i < cache->getObstacleCount(); ++i) {
        const dtTileCacheObstacle* obstacle = cache->getObstacle(i);
        if (obstacle->state == DT_OBSTACLE_EMPTY || obstacle->state == DT_OBSTACLE_REMOVING) continue;
        for (int t = 0; t < obstacle->ntouched; ++t) {
            auto at = std::lower_bound(tileOf.begin(), tileOf.end(), std::make_pair(obstacle->touched[t], 0));
            if (at != tileOf.end() && at->first == obstacle->touched[t]) byTile[static_cast<size_t>(at->second)].push_back(obstacle);
        }
    }
    for (int tz = 0; tz < tilesZ; ++tz) {
        for (int tx = 0; tx < tilesX; ++tx) {
            const dtCompressedTile* tile = cache->getTileAt(tx, tz, 0);
            if (tile == nullptr) continue;
            if (dtStatusFailed(BuildTile(*tile, byTile[static_cast<size_t>(tz * tilesX + tx)]))) failed = true;
        }
    }
    if (failed) Debug::LogError("NavMesh::Build: a tile could not be built (too many regions in it?)");
    const bool ok = !failed;
    failed = false;
    return ok;
}

// The tile cache's tile build (decompress, mark the obstacles, regions, contours, polygons, the
// Detour tile in place of the old one), given the tile's obstacles.
dtStatus NavTileMesh::BuildTile(const dtCompressedTile& tile, std::span<const dtTileCacheObstacle* const> obstacles) {
    const dtTileCacheParams& params = *cache->getParams();
    dtTileCacheAlloc* alloc = &parts->scratch;
    alloc->reset();
    const int walkableClimb = static_cast<int>(params.walkableClimb / params.ch);
    dtTileCacheLayer* layer = nullptr;
    dtStatus status = dtDecompressTileCacheLayer(alloc, &parts->layers, tile.data, tile.dataSize, &layer);
    if (dtStatusFailed(status)) return status;
    const float* origin = tile.header->bmin;
    for (const dtTileCacheObstacle* ob : obstacles) {
        if (ob->type == DT_OBSTACLE_CYLINDER)
            dtMarkCylinderArea(*layer, origin, params.cs, params.ch, ob->cylinder.pos, ob->cylinder.radius,
                               ob->cylinder.height, 0);
        else if (ob->type == DT_OBSTACLE_BOX)
            dtMarkBoxArea(*layer, origin, params.cs, params.ch, ob->box.bmin, ob->box.bmax, 0);
        else if (ob->type == DT_OBSTACLE_ORIENTED_BOX)
            dtMarkBoxArea(*layer, origin, params.cs, params.ch, ob->orientedBox.center, ob->orientedBox.halfExtents,
                          ob->orientedBox.rotAux, 0);
    }
    status = dtBuildTileCacheRegions(alloc, *layer, walkableClimb);
    if (dtStatusFailed(status)) return status;
    dtTileCacheContourSet* contours = dtAllocTileCacheContourSet(alloc);
    if (contours == nullptr) return DT_FAILURE | DT_OUT_OF_MEMORY;
    status = dtBuildTileCacheContours(alloc, *layer, walkableClimb, params.maxSimplificationError, *contours);
    if (dtStatusFailed(status)) return status;
    dtTileCachePolyMesh* polygons = dtAllocTileCachePolyMesh(alloc);
    if (polygons == nullptr) return DT_FAILURE | DT_OUT_OF_MEMORY;
    status = dtBuildTileCachePolyMesh(alloc, *contours, *polygons);
    if (dtStatusFailed(status)) return status;

    const dtTileCacheLayerHeader& header = *tile.header;
    const dtTileRef old = navMesh->getTileRefAt(header.tx, header.ty, header.tlayer);
    if (polygons->npolys == 0) {
        navMesh->removeTile(old, nullptr, nullptr);
        return DT_SUCCESS;
    }
    dtNavMeshCreateParams create{};
    create.verts = polygons->verts;
    create.vertCount = polygons->nverts;
    create.polys = polygons->polys;
    create.polyAreas = polygons->areas;
    create.polyFlags = polygons->flags;
    create.polyCount = polygons->npolys;
    create.nvp = DT_VERTS_PER_POLYGON;
    create.walkableHeight = params.walkableHeight;
    create.walkableRadius = params.walkableRadius;
    create.walkableClimb = params.walkableClimb;
    create.tileX = header.tx;
    create.tileY = header.ty;
    create.tileLayer = header.tlayer;
    create.cs = params.cs;
    create.ch = params.ch;
    create.buildBvTree = false;
    std::copy(header.bmin, header.bmin + 3, create.bmin);
    std::copy(header.bmax, header.bmax + 3, create.bmax);
    parts->areas.process(&create, polygons->areas, polygons->flags);
    unsigned char* data = nullptr;
    int dataSize = 0;
    if (!dtCreateNavMeshData(&create, &data, &dataSize)) return DT_FAILURE;
    navMesh->removeTile(old, nullptr, nullptr);
    if (data == nullptr) return DT_SUCCESS;
    status = navMesh->addTile(data, dataSize, DT_TILE_FREE_DATA, 0, nullptr);
    if (dtStatusFailed(status)) dtFree(data);
    return status;
}

bool NavTileMesh::Commit() {
    Flush();
    if (failed) Debug::LogError("NavMesh: a tile could not be rebuilt (too many regions in it?)");
    const bool ok = !failed;
    failed = false;
    return ok;
}

int NavTileMesh::CountPolygons() const {
    if (navMesh == nullptr) return 0;
    const dtNavMesh& mesh = *navMesh;
    int polygons = 0;
    for (int i = 0; i < mesh.getMaxTiles(); ++i) {
        const dtMeshTile* tile = mesh.getTile(i);
        if (tile != nullptr && tile->header != nullptr) polygons += tile->header->polyCount;
    }
    return polygons;
}

}  // namespace engine
