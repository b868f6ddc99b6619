// The tiled mesh's own parts: the ground layers it writes by hand must be the ones Recast's layer
// builder makes of the same ground, or tiles would not join at their edges.
#include "engine/nav/NavTileMesh.h"

#include <DetourTileCache.h>
#include <DetourTileCacheBuilder.h>
#include <Recast.h>
#include <gtest/gtest.h>

#include <memory>

using namespace engine;

namespace {

// Holds copies of the layer's arrays, because Recast's own are freed when the builder function
// returns.
struct RecastLayer {
    std::vector<unsigned char> areas, cons;
    int minx = 0, maxx = 0, miny = 0, maxy = 0;
};

// Rasterises the walkable rectangle over one tile and a border around it, as a tiled Recast
// build would, and returns the tile's layer.
bool BuildRecastLayer(const NavMeshBuildSettings& s, int tileCells, int tx, int tz, RecastLayer& out) {
    const float cs = s.VoxelSize, ch = 0.1f;
    // Three extra cells on each side let edge cells see the ground next door, so their connections
    // across the tile border are computed.
    const int border = 3;
    rcContext ctx(false);
    const float tileSize = static_cast<float>(tileCells) * cs;
    // The corner lies one border outside the tile. With Min.x -6, cells of 0.25 and tx 0 it is
    // -6.75, and 22 cells of 0.25 put the far side at -1.25.
    const float bmin[3] = {s.Min.x + tx * tileSize - border * cs, s.GroundHeight - 1.0f,
                           s.Min.y + tz * tileSize - border * cs};
    const float bmax[3] = {bmin[0] + (tileCells + 2 * border) * cs, s.GroundHeight + 1.0f,
                           bmin[2] + (tileCells + 2 * border) * cs};
    const int side = tileCells + 2 * border;
    // Recast objects need their own free functions; holding them this way releases them on every
    // early return too.
    std::unique_ptr<rcHeightfield, void (*)(rcHeightfield*)> hf(rcAllocHeightfield(), rcFreeHeightField);
    if (!rcCreateHeightfield(&ctx, *hf, side, side, bmin, bmax, cs, ch)) return false;
    // The rectangle is shrunk by the agent radius beforehand, so no erosion pass follows. Min.x -6
    // with radius 0.4 starts the walkable ground at -5.6. The vectors' y is the world's z.
    const glm::vec2 lo = s.Min + s.AgentRadius, hi = s.Max - s.AgentRadius;
    const float y = s.GroundHeight;
    const float verts[12] = {lo.x, y, lo.y, lo.x, y, hi.y, hi.x, y, hi.y, hi.x, y, lo.y};
    const int tris[6] = {0, 1, 2, 0, 2, 3};
    const unsigned char areas[2] = {RC_WALKABLE_AREA, RC_WALKABLE_AREA};
    if (!rcRasterizeTriangles(&ctx, verts, 4, tris, areas, 2, *hf, 4)) return false;
    std::unique_ptr<rcCompactHeightfield, void (*)(rcCompactHeightfield*)> chf(rcAllocCompactHeightfield(),
                                                                               rcFreeCompactHeightfield);
    // Height and climb are counted in vertical cells of 0.1, so 20 means 2.0 units of headroom and
    // 4 means a step of 0.4.
    if (!rcBuildCompactHeightfield(&ctx, 20, 4, *hf, *chf)) return false;
    std::unique_ptr<rcHeightfieldLayerSet, void (*)(rcHeightfieldLayerSet*)> set(rcAllocHeightfieldLayerSet(),
                                                                                 rcFreeHeightfieldLayerSet);
    // Flat ground must give exactly one layer; a tile without walkable ground gives none and fails
    // here. Passing the border makes Recast strip it, so the layer has the tile's own size.
    if (!rcBuildHeightfieldLayers(&ctx, *chf, border, 20, *set) || set->nlayers != 1) return false;
    const rcHeightfieldLayer& layer = set->layers[0];
    const size_t cells = static_cast<size_t>(layer.width * layer.height);
    out.areas.assign(layer.areas, layer.areas + cells);
    out.cons.assign(layer.cons, layer.cons + cells);
    out.minx = layer.minx;
    out.maxx = layer.maxx;
    out.miny = layer.miny;
    out.maxy = layer.maxy;
    return true;
}

}  // namespace

TEST(NavTileMesh, GroundLayersMatchRecastsLayerBuilder) {
    NavMeshBuildSettings settings;
    settings.Min = {-6.0f, -5.0f};
    settings.Max = {7.3f, 5.1f};  // the last column and row of tiles are cut short
    settings.AgentRadius = 0.4f;
    settings.VoxelSize = 0.25f;
    settings.TileSize = 4.0f;  // 16 cells
    NavTileMesh tiles;
    ASSERT_TRUE(tiles.Create(settings, 64));
    const dtTileCache& cache = *tiles.GetTileCache();
    int compared = 0;
    for (int i = 0; i < cache.getTileCount(); ++i) {
        const dtCompressedTile* tile = cache.getTile(i);
        // The count covers all slots of the cache, and a free slot has no header.
        if (tile->header == nullptr) continue;
        const dtTileCacheLayerHeader& h = *tile->header;
        SCOPED_TRACE(testing::Message() << "tile " << h.tx << "," << h.ty);
        RecastLayer expected;
        ASSERT_TRUE(BuildRecastLayer(settings, h.width, h.tx, h.ty, expected));
        // For 16 by 16 cells this is 256: the stored data is 768 bytes, with areas from 256 and
        // connections from 512. The heights before them are not compared.
        const size_t cells = static_cast<size_t>(h.width * h.height);
        // Layers are stored as they are: heights, then areas, then connections.
        ASSERT_EQ(tile->compressedSize, static_cast<int>(3 * cells));
        const unsigned char* areas = tile->compressed + cells;
        const unsigned char* cons = tile->compressed + 2 * cells;
        EXPECT_EQ(std::vector<unsigned char>(areas, areas + cells), expected.areas);
        EXPECT_EQ(std::vector<unsigned char>(cons, cons + cells), expected.cons);
        EXPECT_EQ(h.minx, expected.minx);
        EXPECT_EQ(h.maxx, expected.maxx);
        EXPECT_EQ(h.miny, expected.miny);
        EXPECT_EQ(h.maxy, expected.maxy);
        ++compared;
    }
    // 13.3 units by tiles of 4 need four columns and 10.1 units need three rows; the count also
    // keeps the loop from passing with nothing compared.
    EXPECT_EQ(compared, 4 * 3);
}
