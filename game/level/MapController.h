#pragma once
// Turns the current level's map record into the playable ground of the game scene: a grid of
// tiles centred on the world origin, a ring of environment tiles with border obstacles, the
// obstacles and creatures of each quarter, a wider band of environment tiles, four land
// strips and the navigation mesh for the bosses. The build is spread over frames.
//
// Also places the bosses when the level run asks, tears the pooled parts down, rebuilds the
// navigation mesh when a booster changes the ground (requests queue), and answers the
// camera's, the arrows' and the boss AI's geometric questions.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/SingletonBehaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Subscription.h"
#include "engine/nav/NavMeshSurface.h"
#include "game/level/GameMapArea.h"
#include "game/level/GridObject.h"
#include "game/level/GridSystem.h"
#include "game/level/IMap.h"
#include "game/core/settings/MapAssetSetting.h"
#include "game/level/Tile.h"

#include <glm/glm.hpp>

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace engine {
class Transform;
class MeshRenderer;
class RenderComponent;
}

namespace kuvo {

class GameSettings;
class CharacterSetting;
struct ISetting;

using MapGrid = GridSystem<GridObject<Tile>>;
using MapCell = GridObject<Tile>;

class MapController final : public engine::SceneSingleton<MapController> {
public:
    enum class LandSide { Top = 0, Down = 1, Left = 2, Right = 3 };

    // One of the four land strips around the map.
    struct MapBorderLand {
        LandSide side = LandSide::Top;
        engine::Handle<engine::RenderComponent> spriteRenderer;

        // Pushes the strip outward on maps wider (or taller) than 20 cells.
        void SetBorderLand(int w, int h);
        static int GetRange(int size, bool isLongSide);
        void Initialize(const std::string& sprite);
    };

    static constexpr float PLAYER_CLEARANCE = 4.0f;   // multi-cell objects stand farther from the player

    // ---- Build ----
    // Builds the whole map over the next frames; `callback(true)` once done, `callback(false)`
    // at once when the map can't be built (missing settings), with the reason logged.
    void InitializeMap(const IMap& map, std::function<void(bool)> callback);
    // The same build at once, without spreading it over frames, the navigation mesh included
    // (tools and benchmarks). False when the map can't be built.
    bool BuildImmediately(const IMap& map);
    // Places the bosses of every area, one area per frame.
    void SpawnBoss();
    // Every pooled obstacle and ground tile goes back to its pool.
    void DespawnTiles();
    // Rebuilds the navigation mesh; a request during a rebuild runs after it.
    void OnNavmeshSurfaceChange();
    bool IsBuilt() const { return built; }
    bool IsBuildingNavmesh() const { return isBuildingNavmesh; }

    // ---- Geometry ----
    // The position's cell lies in the boss area (two cells inside the interior's edge).
    bool IsValidBossPosition(const glm::vec3& position) const;
    // The square's centre is more than PLAYER_CLEARANCE from the player.
    bool IsValidBossPosition(const std::vector<MapCell*>& square) const;
    float GetBorderCameraOffsetX(float rate, int level) const;
    float GetBorderCameraOffsetY(int /*level*/) const { return static_cast<float>(zone_border + 3); }
    float GetCameraBorder(int level) const { return static_cast<float>(zone_border / 2 + 2 * level); }
    float GetMapWidthDistance() const { return grid ? grid->MapSizeWidth : 0.0f; }
    float GetMapHeightDistance() const { return grid ? grid->MapSizeHeight : 0.0f; }
    bool IsEmptyPosition(const glm::ivec2& cell) const;
    bool IsValidPosition(const glm::vec2& cell) const;
    static int GetTileSize(float size);

    MapGrid* GetGrid() const { return grid.get(); }
    MapGrid* GetZoneGrid() const { return zone_grid.get(); }
    const IMap* GetCurrentMap() const { return currentMap; }
    const std::vector<std::unique_ptr<GameMapArea>>& GetAreas() const { return ListGameArea; }
    glm::vec3 GetPlayerPosition() const;

    // ---- Lifecycle ----
    // Listens to "NavmeshSurfaceChange" while enabled.
    void OnEnable() override;
    void OnDisable() override;

    // ---- Scene wiring (set by the scene builder) ----
    int width = 8;
    int height = 8;
    float cellSize = 1.0f;
    bool isHorizontal = true;
    int border = 4;
    std::string envTilePrefab = "EnvTile";
    engine::Handle<engine::MeshRenderer> PlayerMapRender;
    engine::Handle<engine::MeshRenderer> BotMapRender;
    engine::Handle<engine::Transform> BorderParent;
    int zone_border = 16;
    int border_size = 6;
    glm::vec3 originPosition{0.0f};
    std::vector<MapBorderLand> BorderLands;
    bool debug = false;
    const MapAssetSetting* mapAssetSetting = nullptr;
    const GameSettings* gameSettings = nullptr;
    engine::Handle<engine::Transform> player;     // for the clearance of multi-cell objects

    // The surface whose navigation data is rebuilt over the map grid's ground.
    engine::Handle<engine::NavMeshSurface> navMeshSurface;
    // Raised for each placed creature, so the level run can register it as a target and set a
    // boss up for its level.
    engine::Event<const CharacterSetting&, const ISetting&, engine::Transform&> onEnemyTarget;
    engine::Event<engine::GameObject&, const ISetting&> onBossCreated;

    std::vector<MapCell*> ListGridObjectTile;     // the pooled ground tiles of this build

protected:
    void OnSingletonDestroy() override;

private:
    engine::Routine BuildGridRoutine(std::function<void(bool)> callback);
    engine::Routine NavMeshRebuildRoutine();
    engine::Routine BorderObstacleRoutine();
    engine::Routine EnvironmentBorderRoutine();
    engine::Routine SpawnBossRoutine();
    bool PrepareBuild(const IMap& map);
    void CreateCells();
    void CreateZoneBand();
    void SetLandStrips();
    void ReportUnmetTargets(TargetType kind) const;
    void PlaceBorderObstacles(const LayerSetting* setting);
    Tile* MakeEnvTile(const glm::vec3& position, engine::Transform* parent, float scale);
    void FitNavMeshSurface();

    std::unique_ptr<MapGrid> grid;
    std::unique_ptr<MapGrid> zone_grid;
    std::vector<std::unique_ptr<GameMapArea>> ListGameArea;
    const TileSetting* currentTileSetting = nullptr;
    const EnvLayerSetting* EnvBorderlandSetting = nullptr;
    const IMap* currentMap = nullptr;
    bool isBuildingNavmesh = false;
    engine::NavMeshBuildOperation navMeshBuild;
    engine::Subscription navmeshChangeSubscription;
    bool built = false;
};

}  // namespace kuvo
