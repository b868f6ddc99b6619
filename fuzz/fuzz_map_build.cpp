// The map builder over whatever the level list reader accepts: the input is a level list
// document, and its first record is built on a headless scene with the shipped settings and
// map looks, as the level scene does. A record the reader lets through must build or be
// refused with an error, within a bounded number of frames, never crash or exhaust memory.
#include "engine/core/Debug.h"
#include "engine/host/HeadlessHost.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/pool/PoolFactoryManager.h"
#include "game/core/settings/GameSettings.h"
#include "game/core/settings/MapAssetSetting.h"
#include "game/level/MapController.h"
#include "game/level/MapManager.h"
#include "game/level/MapTemplates.h"

#include <cstdint>
#include <cstdlib>
#include <optional>
#include <string_view>
#include "SourcePaths.h"

using namespace kuvo;

namespace {

constexpr const char* SCENE_NAME = "FuzzMapBuild";
constexpr int MAX_FRAMES = 600;

void Require(bool condition) {
    if (!condition) std::abort();
}

struct Catalogues {
    std::optional<GameSettings> Settings;
    std::optional<MapAssetSetting> Assets;
};

const Catalogues& GetCatalogues() {
    static const Catalogues catalogues = [] {
        engine::Debug::SetStderrLevel(engine::LogLevel::Error);
        Catalogues c;
        c.Settings = GameSettings::LoadFrom(GAME_CONTENT_DIR);
        c.Assets = MapAssetSetting::LoadFrom(GAME_CONTENT_DIR);
        Require(c.Settings.has_value() && c.Assets.has_value());
        if (engine::LayerMask::NameToLayer(OBSTACLE_LAYER) < 0) engine::LayerMask::SetLayerName(9, OBSTACLE_LAYER);
        RegisterMapTemplates(*c.Assets);
        // Creatures need only a look here; their behaviour is not under test.
        for (const char* name : {"EnemyCharacter", "BossCharacter"})
            engine::Templates::Register(name, [](engine::GameObject& root) {
                root.AddComponent<engine::SpriteRenderer>();
            });
        engine::SceneManager::RegisterScene(SCENE_NAME, [](engine::Scene&) {});
        return c;
    }();
    return catalogues;
}

void Build(const IMap& level) {
    const Catalogues& catalogues = GetCatalogues();
    engine::HeadlessHostOptions options;
    options.OpenPreferences = false;
    engine::HeadlessHost host(options);
    Require(host.Boot(SCENE_NAME));
    engine::Scene& scene = *engine::SceneManager::GetActiveScene();

    scene.CreateGameObject("PoolFactoryManager").AddComponent<PoolFactoryManager>();
    host.StepFrames(1);
    MapController& map = scene.CreateGameObject("MapController").AddComponent<MapController>();
    map.mapAssetSetting = &*catalogues.Assets;
    map.gameSettings = &*catalogues.Settings;
    auto& surface = scene.CreateGameObject("NavMeshSurface").AddComponent<engine::NavMeshSurface>();
    surface.SetObstacleLayers(engine::LayerMask::GetMask({OBSTACLE_LAYER}));
    map.navMeshSurface = engine::Handle<engine::NavMeshSurface>(&surface);

    std::optional<bool> result;
    map.InitializeMap(level, [&](bool ok) { result = ok; });
    Require(host.StepUntil([&] { return result.has_value(); }, MAX_FRAMES));
    if (!*result) return;
    map.SpawnBoss();
    host.StepFrames(static_cast<int>(level.MapAreas.size()) + 2);
    Require(host.StepUntil([&] { return !map.IsBuildingNavmesh(); }, MAX_FRAMES));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    (void)GetCatalogues();
    MapManager::Reset();
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (MapManager::LoadFromText(text, "fuzz input") && !MapManager::ListMaps().empty()) {
        const IMap level = MapManager::ListMaps().front();
        Build(level);
    }
    MapManager::Reset();
    return 0;
}
