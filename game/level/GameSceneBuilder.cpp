#include "game/level/GameSceneBuilder.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/ScenePlugins.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "game/core/settings/GameSettings.h"
#include "game/core/settings/MapAssetSetting.h"
#include "game/level/GameLoading.h"
#include "game/level/GameManager.h"
#include "game/level/IMap.h"
#include "game/level/MapController.h"
#include "game/level/MapTemplates.h"

#include <algorithm>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <utility>
#include <vector>

namespace kuvo {

namespace {

engine::ScenePlugins& Plugins() {
    static engine::ScenePlugins plugins;
    return plugins;
}

constexpr int OBSTACLE_LAYER_INDEX = 9;

// A camera high over the map's centre, tilted towards it, that the level's follow camera replaces.
void AddOverviewCamera(engine::Scene& scene) {
    engine::GameObject& object = scene.CreateGameObject("Main Camera");
    object.SetTag(engine::Camera::MAIN_CAMERA_TAG);
    engine::Camera& camera = object.AddComponent<engine::Camera>();
    camera.SetFieldOfView(60.0f);
    camera.SetFarClipPlane(200.0f);
    camera.SetBackgroundColor({0.1f, 0.1f, 0.12f, 1.0f});
    object.GetTransform().SetPosition({0.0f, 26.0f, -16.0f});
    object.GetTransform().SetRotation(glm::angleAxis(glm::radians(58.0f), glm::vec3(1.0f, 0.0f, 0.0f)));
}

}  // namespace

void GameSceneBuilder::AddPlugin(std::string name, Plugin plugin) { Plugins().Add(std::move(name), std::move(plugin)); }

void GameSceneBuilder::RemovePlugin(const std::string& name) { Plugins().Remove(name); }

void GameSceneBuilder::Register() {
    engine::SceneManager::RegisterScene("GameScene", [](engine::Scene& scene) { Build(scene); });
}

void GameSceneBuilder::Build(engine::Scene& scene) {
    const GameSettings* settings = GameManager::gameSettings();
    if (engine::LayerMask::NameToLayer(OBSTACLE_LAYER) < 0)
        engine::LayerMask::SetLayerName(OBSTACLE_LAYER_INDEX, OBSTACLE_LAYER);

    engine::GameObject& mapObject = scene.CreateGameObject("MapController");
    MapController& map = mapObject.AddComponent<MapController>();
    if (settings != nullptr && settings->mapAssetSetting) {
        RegisterMapTemplates(*settings->mapAssetSetting);
        map.mapAssetSetting = settings->mapAssetSetting.get();
    }
    map.gameSettings = settings;
    engine::NavMeshSurface& surface = scene.CreateGameObject("NavMeshSurface").AddComponent<engine::NavMeshSurface>();
    surface.SetObstacleLayers(engine::LayerMask::GetMask({OBSTACLE_LAYER}));
    map.navMeshSurface = engine::Handle<engine::NavMeshSurface>(&surface);
    AddOverviewCamera(scene);
    scene.CreateGameObject("LevelMapLoader").AddComponent<LevelMapLoader>();

    Plugins().Run(scene);
}

void LevelMapLoader::Start() { StartRoutine(LoadMapRoutine()); }

engine::Routine LevelMapLoader::LoadMapRoutine() {
    MapController* map = MapController::Instance();
    const IMap* level = GameManager::currentMap();
    std::optional<bool> built;
    if (map == nullptr || level == nullptr) {
        engine::Debug::LogErrorFormat("Can't find the map of level {}: the game scene stays empty",
                                      GameManager::currentLevel);
        built = false;
    } else {
        map->InitializeMap(*level, [&built](bool ok) { built = ok; });
    }
    while (!built) co_await engine::NextFrame();
    mapReady = *built;
    // Even a map that couldn't be built leaves the window: the scene must not sit behind it for good.
    co_await engine::WaitForSeconds(CLOSE_LOADING_DELAY);
    GameLoading::CloseLoading();
}

}  // namespace kuvo
