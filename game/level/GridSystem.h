#pragma once
// A rectangle of square cells laid on a plane of the world, one value per cell, with the
// cell groups the map builder places things on: the four quarters, square blocks of 2, 4
// and 6 cells, the border ring and its blocks, the inner corners and the free-cell test.
//
// The grid owns every value handed to SetValue (a value replaced later stays alive, because
// the group lists keep referring to it). Lists and squares hold pointers to those values.
#include "game/core/types/TileState.h"

#include "engine/core/Event.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace kuvo {

// Maps cells to points of one world plane.
class CoordinateConverter {
public:
    virtual ~CoordinateConverter() = default;
    // Outer corner of the cell.
    virtual glm::vec3 GridToWorld(int x, int y, float cellSize, const glm::vec3& origin) const = 0;
    virtual glm::vec3 GridToWorldCenter(int x, int y, float cellSize, const glm::vec3& origin) const = 0;
    // Floors toward negative infinity and never clamps to the grid.
    virtual glm::ivec2 WorldToGrid(const glm::vec3& position, float cellSize, const glm::vec3& origin) const = 0;
    virtual glm::vec3 Forward() const = 0;
};

// The ground plane: cell x along world X, cell y along world Z.
class HorizontalConverter final : public CoordinateConverter {
public:
    glm::vec3 GridToWorld(int x, int y, float c, const glm::vec3& o) const override {
        return {x * c + o.x, o.y, y * c + o.z};
    }
    glm::vec3 GridToWorldCenter(int x, int y, float c, const glm::vec3& o) const override {
        return {x * c + c / 2 + o.x, o.y, y * c + c / 2 + o.z};
    }
    glm::ivec2 WorldToGrid(const glm::vec3& p, float c, const glm::vec3& o) const override {
        return {static_cast<int>(std::floor((p.x - o.x) / c)), static_cast<int>(std::floor((p.z - o.z) / c))};
    }
    glm::vec3 Forward() const override { return {0.0f, -1.0f, 0.0f}; }
};

// An upright plane: cell x along world X, cell y along world Y.
class VerticalConverter final : public CoordinateConverter {
public:
    glm::vec3 GridToWorld(int x, int y, float c, const glm::vec3& o) const override {
        return {x * c + o.x, y * c + o.y, o.z};
    }
    glm::vec3 GridToWorldCenter(int x, int y, float c, const glm::vec3& o) const override {
        return {x * c + c / 2 + o.x, y * c + c / 2 + o.y, o.z};
    }
    glm::ivec2 WorldToGrid(const glm::vec3& p, float c, const glm::vec3& o) const override {
        return {static_cast<int>(std::floor((p.x - o.x) / c)), static_cast<int>(std::floor((p.y - o.y) / c))};
    }
    glm::vec3 Forward() const override { return {0.0f, 0.0f, 1.0f}; }
};

template <typename T>
class GridSystem {
public:
    using Square = std::vector<T*>;   // size x size cells, column by column
    struct DebugLine { glm::vec3 From, To; };

    GridSystem(int width, int height, float cellSize, int border, const glm::vec3& origin,
               std::unique_ptr<CoordinateConverter> converter, bool debug)
        : width(std::max(width, 0)), height(std::max(height, 0)), cellSize(cellSize), border(border),
          origin(origin), coordinateConverter(converter ? std::move(converter) : std::make_unique<VerticalConverter>()),
          gridArray(static_cast<size_t>(this->width) * static_cast<size_t>(this->height), nullptr) {
        if (debug) DrawDebugLines();
    }

    static std::unique_ptr<GridSystem> HorizontalGrid(int width, int height, float cellSize, int border,
                                                      const glm::vec3& origin, bool debug) {
        return std::make_unique<GridSystem>(width, height, cellSize, border, origin,
                                            std::make_unique<HorizontalConverter>(), debug);
    }
    static std::unique_ptr<GridSystem> VerticalGrid(int width, int height, float cellSize, int border,
                                                    const glm::vec3& origin, bool debug) {
        return std::make_unique<GridSystem>(width, height, cellSize, border, origin,
                                            std::make_unique<VerticalConverter>(), debug);
    }

    // ---- Size and geometry ----
    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    float GetCellSize() const { return cellSize; }
    int GetBorder() const { return border; }
    const glm::vec3& GetOrigin() const { return origin; }
    const CoordinateConverter& GetConverter() const { return *coordinateConverter; }

    bool IsValid(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height; }
    // Kept for callers of the old API: no world position counts as valid.
    bool IsValidPosition(const glm::vec3& /*position*/) const { return false; }
    glm::ivec2 GetXY(const glm::vec3& position) const {
        return coordinateConverter->WorldToGrid(position, cellSize, origin);
    }
    glm::vec3 GetWorldPosition(int x, int y) const {
        return coordinateConverter->GridToWorld(x, y, cellSize, origin);
    }
    glm::vec3 GetWorldPositionCenter(int x, int y) const {
        return coordinateConverter->GridToWorldCenter(x, y, cellSize, origin);
    }

    // ---- Cells ----
    // Ignored outside the grid (the value is dropped). Otherwise stores it, files it into its
    // quarter and raises OnValueChangeEvent.
    T* SetValue(int x, int y, std::unique_ptr<T> value) {
        if (!IsValid(x, y)) return nullptr;
        T* raw = value.get();
        owned.push_back(std::move(value));
        gridArray[Index(x, y)] = raw;
        AssignTileToArea(raw, x, y);
        valueChanged.Invoke(x, y, raw);
        return raw;
    }
    T* SetValue(const glm::vec3& position, std::unique_ptr<T> value) {
        const glm::ivec2 xy = GetXY(position);
        return SetValue(xy.x, xy.y, std::move(value));
    }
    // Null outside the grid and for a cell never assigned.
    T* GetValue(int x, int y) const { return IsValid(x, y) ? gridArray[Index(x, y)] : nullptr; }
    T* GetValue(const glm::vec3& position) const {
        const glm::ivec2 xy = GetXY(position);
        return GetValue(xy.x, xy.y);
    }

    using ValueChangeListener = std::function<void(int, int, T*)>;
    // The listener hears every stored value until the Subscription goes (see Subscription.h).
    [[nodiscard]] engine::Subscription AddValueChangeListener(ValueChangeListener listener) {
        return valueChanged.AddListener(std::move(listener));
    }
    [[nodiscard]] engine::Subscription AddValueChangeListener(engine::ListenerOwner owner, ValueChangeListener listener) {
        return valueChanged.AddListener(owner, std::move(listener));
    }

    // ---- Groups ----
    // Quarter key: 0 low x low y, 1 high x low y, 2 low x high y, 3 high x high y; on an odd
    // size the middle column or row belongs to the upper half. Every call appends.
    void AssignTileToArea(T* value, int x, int y) {
        const int cx = width / 2, cy = height / 2;
        const int key = (x < cx ? 0 : 1) + (y < cy ? 0 : 2);
        AreaList(key).push_back(value);
        const bool centre = (x == cx && y == cy) || (x == cx && y == cy + 1) || (x == cx + 1 && y == cy);
        if (centre) CenterTiles.push_back(value);
    }
    void CreateBorderTiles(T* value) {
        BorderTiles.push_back(value);
        borderSorted = false;
    }

    // Pairs, corners, then the 2-, 4- and 6-cell squares of every quarter key.
    void InitializeGridTiles() {
        CreateTilePairs();
        CreateCornerTiles();
        for (const auto& [key, list] : DictArea) {
            CreateAreaSquareTiles(key, 2);
            CreateAreaSquareTiles(key, 4);
            CreateAreaSquareTiles(key, 6);
        }
    }

    void CreateTilePairs() {
        VerticalPairs.reserve(VerticalPairs.size() + static_cast<size_t>(width) * static_cast<size_t>(std::max(height - 1, 0)));
        HorizontalPairs.reserve(HorizontalPairs.size() + static_cast<size_t>(std::max(width - 1, 0)) * static_cast<size_t>(height));
        for (int x = 0; x < width; ++x) {
            for (int y = 0; y < height; ++y) {
                if (y < height - 1) VerticalPairs.push_back({{GetValue(x, y), GetValue(x, y + 1)}});
                if (x < width - 1) HorizontalPairs.push_back({{GetValue(x, y), GetValue(x + 1, y)}});
            }
        }
    }

    // The four inner corners, low first and high last; each call appends four more.
    void CreateCornerTiles() {
        const int b = border / 2;
        const glm::ivec2 corners[4] = {
            {b + 1, b + 1}, {width - b - 1, b + 1}, {b + 1, height - b - 1}, {width - b - 1, height - b - 1}};
        for (const glm::ivec2& c : corners) {
            CornerTiles.push_back(GetValue(c.x, c.y));
            CornerPositions.push_back(GetWorldPosition(c.x, c.y));
        }
        const size_t n = CornerPositions.size();
        MapSizeWidth = glm::distance(CornerPositions[n - 4], CornerPositions[n - 3]);
        MapSizeHeight = glm::distance(CornerPositions[n - 4], CornerPositions[n - 2]);
    }

    // Squares of `size` over the whole interior, built once per size.
    void CreateSquareTiles(int size) {
        if (size <= 0 || FindSquares(size) != nullptr) return;
        const int b = border / 2;
        const int step = size + b;
        std::vector<Square> squares;
        for (int x = 2 * b; x + size <= width; x += step)
            for (int y = 2 * b; y + size <= height; y += step) squares.push_back(MakeSquare(x, y, size));
        SquareTiles.emplace_back(size, std::move(squares));
    }
    // Every quarter key refers to the same whole-grid lists of squares.
    void CreateAreaSquareTiles(int area, int size) {
        CreateSquareTiles(size);
        if (std::find(registeredAreas.begin(), registeredAreas.end(), area) == registeredAreas.end())
            registeredAreas.push_back(area);
    }
    // Null when the area or the size was never registered.
    const std::vector<Square>* GetAreaSquareTiles(int area, int size) const {
        if (std::find(registeredAreas.begin(), registeredAreas.end(), area) == registeredAreas.end()) return nullptr;
        return FindSquares(size);
    }

    // Squares tiling the grid from (0, 0) whose cells are all border cells.
    void CreateBorderSquareTiles(int size) { CreateBorderBlocks(size, /*reachPast=*/false); }
    // The same tiling, but the last squares may reach past the grid (and are then dropped).
    void CreateBorderZoneTiles(int size) { CreateBorderBlocks(size, /*reachPast=*/true); }

    // True when every element of `list` is one of `area`'s.
    static bool IsAllTilesInArea(const std::vector<T*>& area, const std::vector<T*>& list) {
        for (T* v : list)
            if (std::find(area.begin(), area.end(), v) == area.end()) return false;
        return true;
    }

    // ---- Placement queries (cells are GridObject records) ----
    // Free for placement: the tile exists, is Empty, lies inside the inner corners and is not
    // on the player's start square. Placement asks it of every cell of a quarter for every
    // group, so the tile is looked up once.
    bool CheckEmptyTile(const T* cell) const {
        if (cell == nullptr) return false;
        const auto* tile = cell->GetValue();
        if (tile == nullptr || tile->GetTileState() != TileState::Empty) return false;
        return !CheckCenterWorldPosition(*tile);
    }
    bool CheckGridTilesEmpty(const std::vector<T*>& cells) const {
        for (const T* c : cells)
            if (!CheckEmptyTile(c)) return false;
        return true;
    }
    // True outside the inner corners or within half a unit of the tiles' parent origin.
    // Needs CreateCornerTiles to have run.
    bool CheckCenterWorldPosition(const T* cell) const {
        const auto* tile = cell != nullptr ? cell->GetValue() : nullptr;
        return tile == nullptr || CheckCenterWorldPosition(*tile);
    }
    template <typename Tile> bool CheckCenterWorldPosition(const Tile& tile) const {
        if (CornerPositions.size() < 4) return true;
        const glm::vec3 p = tile.GetLocalPosition();
        const glm::vec3& c0 = CornerPositions[0];
        const glm::vec3& c3 = CornerPositions[3];
        if (p.x < c0.x || p.x > c3.x || p.z < c0.z || p.z > c3.z) return true;
        return p.x >= -0.5f && p.x <= 0.5f && p.z >= -0.5f && p.z <= 0.5f;
    }
    glm::vec3 GetCenterOfSquare(const std::vector<T*>& square) const {
        glm::vec3 sum(0.0f);
        int count = 0;
        for (const T* c : square) {
            if (c == nullptr) continue;
            sum += GetWorldPositionCenter(c->GetX(), c->GetY());
            ++count;
        }
        return count > 0 ? sum / static_cast<float>(count) : sum;
    }

    // ---- Group data (read by the builder, the camera and tests) ----
    std::vector<std::pair<int, std::vector<T*>>> DictArea;    // quarter key -> values, keys in first-use order
    std::vector<std::array<T*, 2>> VerticalPairs;
    std::vector<std::array<T*, 2>> HorizontalPairs;
    std::vector<T*> BorderTiles;
    std::vector<glm::vec3> CornerPositions;
    std::vector<T*> CornerTiles;
    std::vector<std::pair<int, std::vector<Square>>> SquareTiles;   // size -> squares, sizes in build order
    std::vector<Square> BorderSquareTiles;
    std::vector<T*> CenterTiles;
    float MapSizeWidth = 0.0f;
    float MapSizeHeight = 0.0f;
    std::vector<DebugLine> DebugLines;   // the cell outlines, when made with `debug`

    const std::vector<T*>* FindArea(int key) const {
        for (const auto& [k, list] : DictArea)
            if (k == key) return &list;
        return nullptr;
    }

private:
    size_t Index(int x, int y) const { return static_cast<size_t>(x) * static_cast<size_t>(height) + static_cast<size_t>(y); }

    std::vector<T*>& AreaList(int key) {
        for (auto& [k, list] : DictArea)
            if (k == key) return list;
        DictArea.emplace_back(key, std::vector<T*>{});
        return DictArea.back().second;
    }
    const std::vector<Square>* FindSquares(int size) const {
        for (const auto& [s, squares] : SquareTiles)
            if (s == size) return &squares;
        return nullptr;
    }
    Square MakeSquare(int x0, int y0, int size) const {
        Square square;
        square.reserve(static_cast<size_t>(size) * static_cast<size_t>(size));
        for (int i = 0; i < size; ++i)
            for (int j = 0; j < size; ++j) square.push_back(GetValue(x0 + i, y0 + j));
        return square;
    }
    void CreateBorderBlocks(int size, bool reachPast) {
        if (size <= 0) return;
        if (!borderSorted) {
            borderSet.assign(BorderTiles.begin(), BorderTiles.end());
            std::sort(borderSet.begin(), borderSet.end());
            borderSorted = true;
        }
        // An empty cell (or one past the grid) is never a border cell.
        auto isBorder = [this](int x, int y) {
            const T* v = GetValue(x, y);
            return v != nullptr && std::binary_search(borderSet.begin(), borderSet.end(), v);
        };
        std::vector<Square> kept;
        for (int x = 0; reachPast ? x < width : x + size <= width; x += size) {
            for (int y = 0; reachPast ? y < height : y + size <= height; y += size) {
                bool allBorder = true;
                for (int i = 0; i < size && allBorder; ++i)
                    for (int j = 0; j < size && allBorder; ++j) allBorder = isBorder(x + i, y + j);
                if (allBorder) kept.push_back(MakeSquare(x, y, size));
            }
        }
        BorderSquareTiles = std::move(kept);
    }
    void DrawDebugLines() {
        for (int x = 0; x < width; ++x) {
            for (int y = 0; y < height; ++y) {
                DebugLines.push_back({GetWorldPosition(x, y), GetWorldPosition(x, y + 1)});
                DebugLines.push_back({GetWorldPosition(x, y), GetWorldPosition(x + 1, y)});
            }
        }
        DebugLines.push_back({GetWorldPosition(0, height), GetWorldPosition(width, height)});
        DebugLines.push_back({GetWorldPosition(width, 0), GetWorldPosition(width, height)});
    }

    int width, height;
    float cellSize;
    int border;
    glm::vec3 origin;
    std::unique_ptr<CoordinateConverter> coordinateConverter;
    std::vector<T*> gridArray;
    std::vector<std::unique_ptr<T>> owned;
    std::vector<const T*> borderSet;   // BorderTiles, sorted when a border grouping needs it
    bool borderSorted = true;
    std::vector<int> registeredAreas;
    engine::Event<int, int, T*> valueChanged;
};

}  // namespace kuvo
