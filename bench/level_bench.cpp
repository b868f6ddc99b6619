// Building the largest shipped level map: grid, tiles, placement, border obstacles, the outer
// band and the navigation mesh, all at once (the game spreads the same steps over frames; those
// waits are not measured). Tearing the map down is not measured either.
#include "engine/core/Application.h"
#include "engine/core/HeadlessHost.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/LayerMask.h"
#include "game/core/pool/PoolFactoryManager.h"
#include "game/core/settings/GameSettings.h"
#include "game/core/settings/MapAssetSetting.h"
#include "game/level/MapController.h"
#include "game/level/MapManager.h"
#include "game/level/MapTemplates.h"

#include <benchmark/benchmark.h>

#include <fstream>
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
    for (auto _ : state) {
        state.PauseTiming();
        MapController* map = world.MakeController();
        world.host.StepFrame();
        state.ResumeTiming();
        if (!map->BuildImmediately(*world.largest)) {
            state.SkipWithError("the map did not build");
            break;
        }
        state.PauseTiming();
        map->DespawnTiles();
        engine::DestroyImmediate(&map->GetGameObject());
        world.host.StepFrame();
        state.ResumeTiming();
    }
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

}  // namespace
}  // namespace kuvo
