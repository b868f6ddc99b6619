/*
 * Checks the level grid with fake tiles: conversion between cells and world, the filing of cells
 * into quarters, the square blocks and border blocks built from them, and the test for a free
 * cell. Most tests start from PlayingGrid, which fills every cell first and then has the grid
 * derive its lists, since those lists are made from the stored cells. Tests that need other sizes
 * build a bare grid of their own.
 */
#include "game/level/GridObject.h"
#include "game/level/GridSystem.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

namespace kuvo {
namespace {

// Counts the returns, so a test can tell that a cell really handed its tile back.
struct FakePool {
    int returned = 0;
};

// Offers what the cell template asks of a tile: a Pool type, a state, a local position and a
// static return to the pool.
struct FakeTile {
    using Pool = FakePool;
    TileState tileState = TileState::Empty;
    glm::vec3 localPosition{0.0f};
    TileState GetTileState() const { return tileState; }
    glm::vec3 GetLocalPosition() const { return localPosition; }
    static void ReturnPooledTile(FakePool& pool) { ++pool.returned; }
};

using Cell = GridObject<FakeTile>;
using Grid = GridSystem<Cell>;

// The playing grid of a 20 x 16 level: 24 x 20 cells, border 4, centred on the origin, every
// interior cell carrying an Empty tile and every ring cell a border tile.
struct PlayingGrid {
    // Cell (0, 0) has its lower corner at (-12, -10), so the world origin is the lower corner of
    // cell (12, 10), not its centre.
    std::unique_ptr<Grid> grid = Grid::HorizontalGrid(24, 20, 1.0f, 4, glm::vec3(-12, 0, -10), false);
    // Owns the tiles, as the cells get raw pointers. Filled column by column, so the tile of cell
    // (x, y) is at x * 20 + y.
    std::vector<std::unique_ptr<FakeTile>> tiles;

    PlayingGrid() {
        for (int x = 0; x < 24; ++x) {
            for (int y = 0; y < 20; ++y) {
                auto tile = std::make_unique<FakeTile>();
                tile->localPosition = grid->GetWorldPositionCenter(x, y);
                // The ring is two cells thick on each side, half the border of 4, which leaves 20
                // x 16 inside.
                const bool ring = x < 2 || y < 2 || x >= 22 || y >= 18;
                if (ring) tile->tileState = TileState::Obstacle;
                auto cell = std::make_unique<Cell>(grid.get(), x, y);
                cell->SetValue(tile.get(), nullptr);
                // The grid takes ownership of the cell and returns the stored pointer, which the
                // border list then uses.
                Cell* stored = grid->SetValue(x, y, std::move(cell));
                if (ring) grid->CreateBorderTiles(stored);
                tiles.push_back(std::move(tile));
            }
        }
        // Must follow the loops: the lists are built from cells that already carry their tiles.
        grid->InitializeGridTiles();
        grid->CreateBorderSquareTiles(1);
    }
    Cell* At(int x, int y) const { return grid->GetValue(x, y); }
};

// Searches all area lists and returns the key of the one holding the cell, or -1 when it is filed
// nowhere.
int AreaOf(const Grid& grid, const Cell* cell) {
    for (const auto& [key, list] : grid.DictArea)
        if (std::find(list.begin(), list.end(), cell) != list.end()) return key;
    return -1;
}

TEST(GridSystem, ConvertsBetweenCellsAndWorld) {
    PlayingGrid g;
    struct Case {
        glm::vec3 world;
        glm::ivec2 cell;
    } cases[] = {
        {{0.0f, 0, 0.0f}, {12, 10}},    {{-0.01f, 0, 0.0f}, {11, 10}},
        {{-12.01f, 0, 0.0f}, {-1, 10}},  // floors below the origin, never clamped
        {{0.5f, 0, 0.5f}, {12, 10}},    {{11.99f, 0, 9.99f}, {23, 19}},
        {{12.0f, 0, 10.0f}, {24, 20}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.world.x << "," << c.world.z);
        // The origin is subtracted and the result floored: -0.01 + 12 = 11.99 gives 11, and -12.01
        // + 12 = -0.01 gives -1, where a cast to int would give 0.
        EXPECT_EQ(g.grid->GetXY(c.world), c.cell);
    }
    EXPECT_EQ(g.grid->GetWorldPosition(12, 10), glm::vec3(0, 0, 0));
    EXPECT_EQ(g.grid->GetWorldPositionCenter(12, 10), glm::vec3(0.5f, 0, 0.5f));
    EXPECT_EQ(g.At(12, 10)->GetWorldPosition(), glm::vec3(0.5f, 0, 0.5f));
    EXPECT_EQ(g.grid->GetValue(glm::vec3(0.2f, 0, 0.7f)), g.At(12, 10));
    EXPECT_EQ(g.grid->GetValue(-1, 3), nullptr);
    EXPECT_EQ(g.grid->GetValue(24, 0), nullptr);

    VerticalConverter upright;
    // The upright grid uses x and y and keeps the origin's z: 2 * 2 + 1 = 5 and 3 * 2 + 1 = 7.
    EXPECT_EQ(upright.GridToWorld(2, 3, 2.0f, glm::vec3(1, 1, 5)), glm::vec3(5, 7, 5));
    // Back again, (5.5 - 1) / 2 = 2.25 and (6.9 - 1) / 2 = 2.95 both floor to 2.
    EXPECT_EQ(upright.WorldToGrid(glm::vec3(5.5f, 6.9f, 0), 2.0f, glm::vec3(1, 1, 5)), glm::ivec2(2, 2));
}

TEST(GridSystem, SetValueOutsideTheGridIsIgnored) {
    Grid grid(4, 4, 1.0f, 0, glm::vec3(0), std::make_unique<HorizontalConverter>(), false);
    int raised = 0;
    engine::Subscription changes = grid.AddValueChangeListener([&](int, int, Cell*) { ++raised; });
    // A cell outside is refused as a whole: null comes back, no area list appears and no listener
    // is called.
    EXPECT_EQ(grid.SetValue(4, 0, std::make_unique<Cell>(&grid, 4, 0)), nullptr);
    EXPECT_EQ(grid.SetValue(-1, 2, std::make_unique<Cell>(&grid, -1, 2)), nullptr);
    EXPECT_TRUE(grid.DictArea.empty());
    EXPECT_EQ(raised, 0);
    grid.SetValue(3, 3, std::make_unique<Cell>(&grid, 3, 3));
    EXPECT_EQ(raised, 1);
}

TEST(GridSystem, FilesCellsIntoQuarters) {
    PlayingGrid g;
    struct Case {
        int x, y, area;
    } cases[] = {
        {0, 0, 0}, {11, 9, 0}, {12, 9, 1}, {23, 0, 1}, {11, 10, 2}, {0, 19, 2}, {12, 10, 3}, {23, 19, 3},
    };
    // The key adds 1 for the right half (x from 12) and 2 for the upper half (y from 10), so (11,
    // 10) is 0 + 2 = 2.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.x << "," << c.y);
        EXPECT_EQ(AreaOf(*g.grid, g.At(c.x, c.y)), c.area);
    }
    for (int key = 0; key < 4; ++key) EXPECT_EQ(g.grid->FindArea(key)->size(), 12u * 10u);
    // Odd sizes: the middle column and row belong to the upper halves.
    Grid odd(5, 3, 1.0f, 0, glm::vec3(0), std::make_unique<HorizontalConverter>(), false);
    // Integer halves of 5 and 3 are 2 and 1, so cell (2, 1) reaches both limits and lands in area
    // 1 + 2 = 3.
    Cell* mid = odd.SetValue(2, 1, std::make_unique<Cell>(&odd, 2, 1));
    EXPECT_EQ(AreaOf(odd, mid), 3);
    EXPECT_EQ(g.grid->CenterTiles.size(), 3u);
}

TEST(GridSystem, CornersAndMapSize) {
    PlayingGrid g;
    ASSERT_EQ(g.grid->CornerPositions.size(), 4u);
    // Corners are the lower corners of cells, not centres: cell (3, 3) gives -12 + 3 = -9 and -10
    // + 3 = -7, cell (21, 17) gives 9 and 7. The map size is the distance between them, 18 by 14.
    // The order is x first, then y.
    EXPECT_EQ(g.grid->CornerPositions[0], glm::vec3(-9, 0, -7));
    EXPECT_EQ(g.grid->CornerPositions[1], glm::vec3(9, 0, -7));
    EXPECT_EQ(g.grid->CornerPositions[2], glm::vec3(-9, 0, 7));
    EXPECT_EQ(g.grid->CornerPositions[3], glm::vec3(9, 0, 7));
    EXPECT_FLOAT_EQ(g.grid->MapSizeWidth, 18.0f);
    EXPECT_FLOAT_EQ(g.grid->MapSizeHeight, 14.0f);
    EXPECT_EQ(g.grid->CornerTiles[0], g.At(3, 3));
    EXPECT_EQ(g.grid->CornerTiles[3], g.At(21, 17));
}

// Blocks start at cell 4 and repeat every size + 2 cells, leaving a gap of two. Size 4 thus starts
// at 4, 10 and 16; another at 22 would leave the 24 wide grid.
TEST(GridSystem, SquareBlocksPerSize) {
    PlayingGrid g;
    struct Case {
        int size;
        std::set<int> xs, ys;
    } cases[] = {
        {2, {4, 8, 12, 16, 20}, {4, 8, 12, 16}},
        {4, {4, 10, 16}, {4, 10, 16}},
        {6, {4, 12}, {4, 12}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.size);
        for (int area = 0; area < 4; ++area) {
            const auto* squares = g.grid->GetAreaSquareTiles(area, c.size);
            ASSERT_NE(squares, nullptr);
            // Every quarter shares the whole-grid list.
            EXPECT_EQ(squares, g.grid->GetAreaSquareTiles(0, c.size));
            EXPECT_EQ(squares->size(), c.xs.size() * c.ys.size());
            std::set<int> xs, ys;
            for (const auto& square : *squares) {
                ASSERT_EQ(square.size(), static_cast<size_t>(c.size * c.size));
                xs.insert(square.front()->GetX());
                ys.insert(square.front()->GetY());
                // Column by column.
                EXPECT_EQ(square[1]->GetY(), square[0]->GetY() + 1);
                // Cells are stored at dx * size + dy, so index 1 is one up and index size is the
                // first cell of the next column.
                EXPECT_EQ(square[c.size]->GetX(), square[0]->GetX() + 1);
            }
            EXPECT_EQ(xs, c.xs);
            EXPECT_EQ(ys, c.ys);
        }
    }
    // An unknown area and a size without blocks both give null rather than an empty list, so
    // callers must check.
    EXPECT_EQ(g.grid->GetAreaSquareTiles(4, 2), nullptr);
    EXPECT_EQ(g.grid->GetAreaSquareTiles(0, 3), nullptr);
    // Each of the 24 columns has 19 neighbouring pairs, and each of the 20 rows has 23.
    EXPECT_EQ(g.grid->VerticalPairs.size(), 24u * 19u);
    EXPECT_EQ(g.grid->HorizontalPairs.size(), 23u * 20u);
}

TEST(GridSystem, BorderRingAndItsBlocks) {
    PlayingGrid g;
    EXPECT_EQ(g.grid->BorderTiles.size(), 24u * 20u - 20u * 16u);
    // Grouped by 1, every border cell is a block of its own, so both lists have 160 entries.
    EXPECT_EQ(g.grid->BorderSquareTiles.size(), g.grid->BorderTiles.size());

    // The zone grid around it: 40 x 36 with a ring 8 cells thick, grouped by 6.
    Grid zone(40, 36, 1.0f, 16, glm::vec3(-20, 0, -18), std::make_unique<HorizontalConverter>(), false);
    for (int i = 0; i < 40; ++i)
        for (int j = 0; j < 36; ++j)
            if (j < 8 || i < 8 || i >= 32 || j >= 28)
                zone.CreateBorderTiles(zone.SetValue(i, j, std::make_unique<Cell>(&zone, i, j)));
    zone.CreateBorderZoneTiles(6);
    // A multiset, so a block made twice would show up as a difference.
    std::multiset<std::pair<int, int>> starts;
    for (const auto& square : zone.BorderSquareTiles) starts.insert({square[0]->GetX(), square[0]->GetY()});
    std::multiset<std::pair<int, int>> expected;
    // These are the steps of 6 at which a full 6 x 6 block fits on ring cells: six down the left
    // side, and two for each of the five further columns, 16 in all.
    for (int y = 0; y <= 30; y += 6) expected.insert({0, y});
    for (int x : {6, 12, 18, 24, 30}) {
        expected.insert({x, 0});
        expected.insert({x, 30});
    }
    EXPECT_EQ(starts, expected);
}

TEST(GridSystem, FreeCellTest) {
    PlayingGrid g;
    for (int x = 0; x < 24; ++x) {
        for (int y = 0; y < 20; ++y) {
            // The free range is narrower than the ring demands: columns 2 and 21 and rows 2 and 17
            // carry Empty tiles, yet are not free. The four cells around the origin are kept clear
            // for the start.
            const bool inner = x >= 3 && x <= 20 && y >= 3 && y <= 16;
            const bool start = (x == 11 || x == 12) && (y == 9 || y == 10);
            SCOPED_TRACE(testing::Message() << x << "," << y);
            EXPECT_EQ(g.grid->CheckEmptyTile(g.At(x, y)), inner && !start);
        }
    }
    g.tiles[5 * 20 + 5]->tileState = TileState::Layer;  // cell (5, 5)
    EXPECT_FALSE(g.grid->CheckEmptyTile(g.At(5, 5)));
    EXPECT_FALSE(g.grid->CheckGridTilesEmpty({g.At(4, 4), g.At(5, 5)}));
    EXPECT_TRUE(g.grid->CheckGridTilesEmpty({g.At(4, 4), g.At(6, 6)}));
    // An empty list counts as free, so a caller that needs cells must check for that itself.
    EXPECT_TRUE(g.grid->CheckGridTilesEmpty({}));
    EXPECT_FALSE(g.grid->CheckEmptyTile(nullptr));
    // Cell (7, 7) lies in the free range, so just the missing tile can make this false.
    Cell bare(g.grid.get(), 7, 7);
    EXPECT_FALSE(g.grid->CheckEmptyTile(&bare));
}

TEST(GridSystem, CentreOfSquareAndPoolReturn) {
    PlayingGrid g;
    const auto& square = g.grid->GetAreaSquareTiles(0, 2)->front();  // cells (4..5, 4..5)
    // Cells 4 and 5 span -8 to -6 in x and -6 to -4 in z, so the centre is the corner they share.
    EXPECT_EQ(g.grid->GetCenterOfSquare(square), glm::vec3(-7, 0, -5));

    FakePool pool;
    FakeTile tile;
    Cell cell(g.grid.get(), 4, 4);
    cell.ReturnToPool();  // no pool: nothing
    cell.SetValue(&tile, &pool);
    cell.ReturnToPool();
    EXPECT_EQ(pool.returned, 1);
}

}  // namespace
}  // namespace kuvo
