#pragma once
// One grid cell's ground piece and the anchor of whatever stands in the cell: obstacles,
// decor, border obstacles, edible creatures and bosses. The setters decide how a placed
// object is spawned, scaled, dressed and registered; the grid's free-cell test reads the state.
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Object.h"
#include "game/core/types/BossType.h"
#include "game/core/types/EnemyType.h"
#include "game/core/types/TileState.h"
#include "game/core/types/TileType.h"
#include "game/core/settings/MapAssetSetting.h"

#include <glm/glm.hpp>

namespace engine {
class Transform;
class MeshRenderer;
}

namespace kuvo {

struct ISetting;

class Tile final : public engine::Component {
public:
    using Pool = engine::GameObject;   // the pooled object carrying a grid cell's tile

    // ---- Ground ----
    // Interior ground: state Empty, the set's ground colour, uniform scale `cellSize`.
    void SetTileType(const TileSetting* setting, float cellSize);
    // Environment ground of the ring and the outer band: the same with state Obstacle.
    void SetEnvTile(const TileSetting* setting, float cellSize);
    // Environment tile dressed by a layer setting; order and position are kept for the old
    // callers and not used.
    void SetEnvTile(const LayerSetting* layerSetting, int layerOrder, const glm::vec3& position, float size);
    const TileSetting* GetTileSetting() const { return setting; }
    TileType GetTileType() const { return tileType; }
    TileState GetTileState() const { return tileState; }
    glm::vec3 GetLocalPosition() const;

    // ---- Objects (pooled, under SpawnPoint) ----
    // Decor: state Layer, a whole scale of 2 or 3, no dressing.
    void SetLayerTile(const MapPoolSetting* decor);
    // A single-cell obstacle at the tile: state Obstacle, scale `size`.
    void SetLayerObstacle(const LayerSetting* layerSetting, float size);
    // A multi-cell obstacle at a world position, scaled by its setting's footprint (the
    // `size` argument is not used).
    void SetLayerObstacle(const LayerSetting* layerSetting, const glm::vec3& position, float size);
    // A border obstacle with a random border sprite of its set and the given draw order.
    void SetBorderTile(const LayerSetting* layerSetting, int layerOrder, const glm::vec3& position, float size);
    // Marks a footprint cell of a multi-cell object.
    void SetLayerObstacleOnly() { tileState = TileState::Obstacle; }

    // ---- Creatures (instantiated, live until the scene is left) ----
    void SetEnemy(EnemyType type, const ISetting& stats);
    void SetEnemy(EnemyType type, const ISetting& stats, const glm::vec3& position);
    void SetBoss(BossType type, const ISetting& stats);
    void SetBoss(BossType type, const ISetting& stats, const glm::vec3& position);

    // The object standing on the tile (the last one placed), or null.
    engine::GameObject* GetPlacedObject() const { return litePool.Resolve(); }
    engine::GameObject* GetCreature() const { return creature.Resolve(); }
    engine::Transform* GetSpawnPoint() const;

    // Hands a grid cell's carrying object back to its pool.
    static void ReturnPooledTile(Pool& pooled);

    // Returns a standing pooled object to its pool.
    void OnDisable() override;

    // ---- Scene wiring ----
    engine::Handle<engine::MeshRenderer> TileRenderer;   // the ground plane
    engine::Handle<engine::Transform> SpawnPoint;  // parent of placed objects; the tile itself when unset

private:
    engine::GameObject* SpawnPooled(const MapPoolSetting& pool);
    engine::GameObject* SpawnCreature(const std::string& prefab, const std::string& icon, float size);
    void PlaceEnemy(EnemyType type, const ISetting& stats, const glm::vec3* position);
    void PlaceBoss(BossType type, const ISetting& stats, const glm::vec3* position);
    static void DressSprite(engine::GameObject& object, const std::string& sprite, const std::string& colour);

    TileType tileType = TileType::Land;
    TileState tileState = TileState::Empty;
    const TileSetting* setting = nullptr;
    engine::Handle<engine::GameObject> litePool;   // pooled object standing on the tile
    engine::Handle<engine::GameObject> creature;   // not pooled
};

}  // namespace kuvo
