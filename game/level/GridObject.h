#pragma once
// One cell record of the map grid: where it is, the tile standing on it and the pooled
// object carrying that tile (none for scenery tiles made without a pool).
//
// TTile names its pooled-object type as TTile::Pool and returns one through the static
// TTile::ReturnPooledTile(Pool&). Tiles and pooled objects that are scene objects are held
// through handles, so a destroyed tile reads as missing.
#include "engine/core/Object.h"

#include <glm/glm.hpp>

#include <type_traits>

namespace kuvo {

template <typename T> class GridSystem;

// A reference that reads as null once a scene object is gone; a plain pointer for others.
template <typename T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(T* object) { Set(object); }
    void Set(T* object) {
        if constexpr (std::is_base_of_v<engine::Object, T>) handle = engine::Handle<T>(object);
        else handle = object;
    }
    T* Get() const {
        if constexpr (std::is_base_of_v<engine::Object, T>) return handle.Resolve();
        else return handle;
    }

private:
    std::conditional_t<std::is_base_of_v<engine::Object, T>, engine::Handle<T>, T*> handle{};
};

template <typename TTile>
class GridObject {
public:
    using Grid = GridSystem<GridObject<TTile>>;
    using Pool = typename TTile::Pool;

    GridObject(Grid* grid, int x, int y) : grid(grid), x(x), y(y) {}

    void SetValue(TTile* value, Pool* pool) { tile.Set(value); litePool.Set(pool); }
    int GetX() const { return x; }
    int GetY() const { return y; }
    TTile* GetValue() const { return tile.Get(); }
    Pool* GetPool() const { return litePool.Get(); }
    Grid* GetGrid() const { return grid; }
    glm::vec3 GetWorldPosition() const { return grid->GetWorldPositionCenter(x, y); }

    // Hands the carrying object back to the tile pool while it still exists.
    void ReturnToPool() {
        if (Pool* pool = litePool.Get()) TTile::ReturnPooledTile(*pool);
    }

private:
    Grid* grid;
    int x, y;
    WeakRef<TTile> tile;
    WeakRef<Pool> litePool;
};

}  // namespace kuvo
