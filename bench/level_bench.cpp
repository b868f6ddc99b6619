// Building the largest shipped level map: grid, tiles, placement, border obstacles, the outer
// band, the colliders' Box2D bodies and the navigation mesh, all at once (the game spreads the
// same steps over frames; those waits are not measured). Tearing the map down is not measured
// either. Then the mesh of that map: a whole build, one obstacle's break, path queries.
#include "engine/core/Application.h"
#include "engine/host/HeadlessHost.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "game/core/pool/PoolFactoryManager.h"
#include "game/core/settings/GameSettings.h"
#include "game/core/settings/MapAssetSetting.h"
#include "game/level/MapController.h"
#include "game/level/MapManager.h"
#include "game/level/MapTemplates.h"

#include <benchmark/benchmark.h>

#include <fstream>
#include <random>
#include <optional>
#include <sstream>
#include "SourcePaths.h"

namespace kuvo {
namespace {


struct LevelWorld {
    engine::HeadlessHost host;
    std::optional<GameSettings> settings = GameSettings::LoadFrom(GAME_CONTENT_DIR);
    std::optional<MapAssetSetting> assets = MapAssetSetting::LoadFrom(GAME_CONTENT_DIR);
    const IMap* largest = nullptr;

    LevelWorld() {
        engine::SceneManager::RegisterScene("LevelBench", [](engine::Scene&) {});
        host.Boot("LevelBench");
        if (engine::LayerMask::NameToLayer(OBSTACLE_LAYER) < 0) engine::LayerMask::SetLayerName(9, OBSTACLE_LAYER);
        if (assets) RegisterMapTemplates(*assets);
        // Creatures are the actors' templates; a bare sprite stands in where they are not built.
        for (const char* name : {"EnemyCharacter", "BossCharacter"})
            if (!engine::Templates::Has(name))
                engine::Templates::Register(name, [](engine::GameObject& root) { root.AddComponent<engine::SpriteRenderer>(); });
        engine::SceneManager::GetActiveScene()->CreateGameObject("PoolFactoryManager").AddComponent<PoolFactoryManager>();
        host.StepFrame();
        std::ifstream file(std::string(GAME_CONTENT_DIR) + "/levels.json");
        std::ostringstream text;
        text << file.rdbuf();
        MapManager::LoadFromText(text.str(), "levels.json");
        for (const IMap& map : MapManager::ListMaps())
            if (largest == nullptr || map.Width * map.Height > largest->Width * largest->Height) largest = &map;
    }

    MapController* MakeController() {
        engine::Scene& scene = *engine::SceneManager::GetActiveScene();
        engine::GameObject& root = scene.CreateGameObject("Map");
        auto& map = root.AddComponent<MapController>();
        map.mapAssetSetting = &*assets;
        map.gameSettings = &*settings;
        auto& surface = scene.CreateGameObject("NavMeshSurface", &root.GetTransform()).AddComponent<engine::NavMeshSurface>();
        surface.SetObstacleLayers(engine::LayerMask::GetMask({OBSTACLE_LAYER}));
        map.navMeshSurface = engine::Handle<engine::NavMeshSurface>(surface);
        return &map;
    }

    bool Build(MapController& map) {
        bool done = false;
        map.InitializeMap(*largest, [&](bool ok) { done = ok; });
        if (!host.StepUntil([&] { return done; }, 600)) return false;
        return host.StepUntil([&] { return !map.IsBuildingNavmesh(); }, 600);
    }
};

LevelWorld& World() {
    static LevelWorld world;
    return world;
}

void BM_BuildLargestMap(benchmark::State& state) {
    LevelWorld& world = World();
    if (world.largest == nullptr || !world.settings || !world.assets) {
        state.SkipWithError("shipped content did not load");
        return;
    }
    int made = 0;
    for (auto _ : state) {
        state.PauseTiming();
        MapController* map = world.MakeController();
        world.host.StepFrame();
        const int before = engine::SceneManager::GetActiveScene()->GetObjectCount();
        state.ResumeTiming();
        if (!map->BuildImmediately(*world.largest)) {
            state.SkipWithError("the map did not build");
            break;
        }
        // The colliders get their Box2D bodies before the next step: counted with the build.
        engine::Physics::SyncTransforms();
        state.PauseTiming();
        made = engine::SceneManager::GetActiveScene()->GetObjectCount() - before;
        map->DespawnTiles();
        engine::DestroyImmediate(&map->GetGameObject());
        world.host.StepFrame();
        state.ResumeTiming();
    }
    // The objects the build adds to the scene (placed pieces taken back from their pools included).
    state.counters["objects"] = made;
    state.SetLabel(fmt::format("level {} ({} x {})", world.largest->Index, world.largest->Width, world.largest->Height));
}
BENCHMARK(BM_BuildLargestMap)->Unit(benchmark::kMillisecond);

// The navigation mesh alone, over the built largest map with all its obstacles.
void BM_NavMeshOfLargestMap(benchmark::State& state) {
    LevelWorld& world = World();
    if (world.largest == nullptr || !world.settings || !world.assets) {
        state.SkipWithError("shipped content did not load");
        return;
    }
    MapController* map = world.MakeController();
    if (!world.Build(*map)) {
        state.SkipWithError("the map did not build");
        return;
    }
    engine::NavMeshSurface* surface = map->navMeshSurface.Resolve();
    for (auto _ : state) benchmark::DoNotOptimize(surface->BuildNavMesh());
    map->DespawnTiles();
    engine::DestroyImmediate(&map->GetGameObject());
    world.host.StepFrame();
}
BENCHMARK(BM_NavMeshOfLargestMap)->Unit(benchmark::kMillisecond);

// The largest map built once, for the benchmarks that work on its mesh.
struct BuiltLargestMap {
    MapController* map = nullptr;
    engine::NavMeshSurface* surface = nullptr;
    engine::GameObject* obstacle = nullptr;   // an interior obstacle a booster could break
};

bool BuildForMesh(benchmark::State& state, BuiltLargestMap& out) {
    LevelWorld& world = World();
    if (world.largest == nullptr || !world.settings || !world.assets) {
        state.SkipWithError("shipped content did not load");
        return false;
    }
    out.map = world.MakeController();
    if (!world.Build(*out.map)) {
        state.SkipWithError("the map did not build");
        return false;
    }
    out.surface = out.map->navMeshSurface.Resolve();
    for (MapCell* cell : out.map->ListGridObjectTile) {
        engine::GameObject* placed = cell->GetValue()->GetPlacedObject();
        if (placed != nullptr && placed->GetName() == OBSTACLE_TEMPLATE && placed->IsActiveInHierarchy()) {
            out.obstacle = placed;
            break;
        }
    }
    if (out.obstacle == nullptr) state.SkipWithError("the map has no interior obstacle");
    return out.obstacle != nullptr;
}

void TearDown(BuiltLargestMap& built) {
    built.map->DespawnTiles();
    engine::DestroyImmediate(&built.map->GetGameObject());
    World().host.StepFrame();
}

// One obstacle broken by a booster and the navigation update that follows (the obstacle is put
// back, and the mesh brought up to date again, outside the timing).
void BM_ObstacleBreakOnLargestMap(benchmark::State& state) {
    BuiltLargestMap built;
    if (!BuildForMesh(state, built)) return;
    for (auto _ : state) {
        built.obstacle->SetActive(false);
        benchmark::DoNotOptimize(built.surface->UpdateNavMesh());
        state.PauseTiming();
        built.obstacle->SetActive(true);
        built.surface->UpdateNavMesh();
        state.ResumeTiming();
    }
    state.counters["polygons"] = engine::NavMesh::GetPolygonCount();
    TearDown(built);
}
BENCHMARK(BM_ObstacleBreakOnLargestMap)->Unit(benchmark::kMillisecond);

// 1,000 paths between random walkable points of the largest map, most of them across it.
void BM_PathQueriesOnLargestMap(benchmark::State& state) {
    BuiltLargestMap built;
    if (!BuildForMesh(state, built)) return;
    const float halfW = built.map->GetMapWidthDistance() * 0.5f, halfH = built.map->GetMapHeightDistance() * 0.5f;
    std::mt19937 rng(5);
    std::uniform_real_distribution<float> spotX(-halfW, halfW), spotZ(-halfH, halfH);
    std::vector<std::pair<glm::vec3, glm::vec3>> queries;
    auto walkable = [&] {
        for (;;) {
            if (auto hit = engine::NavMesh::SamplePosition({spotX(rng), 0.0f, spotZ(rng)}, 1.0f, engine::NavMesh::ALL_AREAS))
                return hit->position;
        }
    };
    while (queries.size() < 1000) queries.emplace_back(walkable(), walkable());
    std::vector<glm::vec3> corners;
    corners.reserve(256);
    int complete = 0;
    for (auto _ : state) {
        complete = 0;
        for (const auto& [from, to] : queries)
            complete += engine::NavMesh::CalculatePath(from, to, engine::NavMesh::ALL_AREAS, corners) ==
                        engine::NavMeshPathStatus::PathComplete;
        benchmark::DoNotOptimize(complete);
    }
    state.counters["complete"] = complete;
    TearDown(built);
}
BENCHMARK(BM_PathQueriesOnLargestMap)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace kuvo
