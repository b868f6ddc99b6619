/*
 * Assembles the level's scene in code, object by object, and wires the parts together through
 * handles. Register hands the scene manager a callback, and Build fills the scene that callback
 * receives. The map comes first, since the camera controller and the level run both hold a handle
 * to it. The HUD needs the level run to exist and then gives two of its own parts back to it.
 * Plug-ins wait in one process-wide list that lives apart from any scene, so they run again on
 * each Build.
 */
#include "game/level/GameSceneBuilder.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/ScenePlugins.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/LayerMask.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/render/TargetGroup.h"
#include "game/level/CameraGroupController.h"
#include "game/level/CheatHandler.h"
#include "game/level/GamePlayManager.h"
#include "game/level/LevelHud.h"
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

// The list is created on the first call, so a plug-in may be added even from another file's static
// initialisation without depending on the order in which files are initialised.
engine::ScenePlugins& Plugins() {
    static engine::ScenePlugins plugins;
    return plugins;
}

constexpr int OBSTACLE_LAYER_INDEX = 9;

// The follow camera: the main camera on a rig that follows the target group the level's camera
// controller puts the player into. Until the player is there it looks over the map's centre.
CameraGroupController& AddFollowCamera(engine::Scene& scene, MapController& map) {
    engine::GameObject& object = scene.CreateGameObject("Main Camera");
    object.SetTag(engine::Camera::MAIN_CAMERA_TAG);
    engine::Camera& camera = object.AddComponent<engine::Camera>();
    camera.SetFieldOfView(60.0f);
    camera.SetFarClipPlane(200.0f);
    camera.SetBackgroundColor({0.1f, 0.1f, 0.12f, 1.0f});
    // At a pitch of 58 degrees, a height of 26 meets the ground 26 / tan 58, about 16.2 units
    // ahead. That nearly cancels the z of -16, so the view centres close to the origin. Change
    // height, z and pitch together to keep it there.
    object.GetTransform().SetPosition({0.0f, 26.0f, -16.0f});
    object.GetTransform().SetRotation(glm::angleAxis(glm::radians(58.0f), glm::vec3(1.0f, 0.0f, 0.0f)));
    auto& rig = object.AddComponent<engine::CameraRig>();
    auto& group = scene.CreateGameObject("TargetGroup").AddComponent<engine::TargetGroup>();
    rig.follow = engine::Handle<engine::TargetGroup>(&group);
    auto& cameras = scene.CreateGameObject("CameraGroup").AddComponent<CameraGroupController>();
    cameras.mainCamera = engine::Handle<engine::Camera>(&camera);
    cameras.followZoom = engine::Handle<engine::CameraRig>(&rig);
    cameras.targetGroup = engine::Handle<engine::TargetGroup>(&group);
    cameras.mapController = engine::Handle<MapController>(&map);
    return cameras;
}

}  // namespace

void GameSceneBuilder::AddPlugin(std::string name, Plugin plugin) { Plugins().Add(std::move(name), std::move(plugin)); }

void GameSceneBuilder::RemovePlugin(const std::string& name) { Plugins().Remove(name); }

void GameSceneBuilder::Register() {
    engine::SceneManager::RegisterScene("GameScene", [](engine::Scene& scene) { Build(scene); });
}

void GameSceneBuilder::Build(engine::Scene& scene) {
    const GameSettings* settings = GameManager::gameSettings();
    // A negative index means that the name has no layer yet. A name that already has one keeps its
    // index, and the surface's mask below is looked up by name, so this must run before it.
    if (engine::LayerMask::NameToLayer(OBSTACLE_LAYER) < 0)
        engine::LayerMask::SetLayerName(OBSTACLE_LAYER_INDEX, OBSTACLE_LAYER);

    engine::GameObject& mapObject = scene.CreateGameObject("MapController");
    MapController& map = mapObject.AddComponent<MapController>();
    // Without settings or a map asset the scene is still built, but no templates are registered
    // and the map's asset stays unset.
    if (settings != nullptr && settings->mapAssetSetting) {
        RegisterMapTemplates(*settings->mapAssetSetting);
        // A bare pointer is passed, so the settings must keep the asset alive for as long as the
        // map uses it.
        map.mapAssetSetting = settings->mapAssetSetting.get();
    }
    map.gameSettings = settings;
    engine::NavMeshSurface& surface = scene.CreateGameObject("NavMeshSurface").AddComponent<engine::NavMeshSurface>();
    surface.SetObstacleLayers(engine::LayerMask::GetMask({OBSTACLE_LAYER}));
    map.navMeshSurface = engine::Handle<engine::NavMeshSurface>(&surface);
    CameraGroupController& cameras = AddFollowCamera(scene, map);

    // The level run, then its HUD (the stick wires itself to the run), whose goals listen from
    // the scene's load on.
    auto& level = scene.CreateGameObject("GamePlayManager").AddComponent<GamePlayManager>();
    level.mapController = engine::Handle<MapController>(&map);
    level.cameraGroupController = engine::Handle<CameraGroupController>(&cameras);
    const LevelHudParts hud = LevelHud::Build(scene, level);
    level.gameplayStart = hud.gameplayStart;
    level.levelController = hud.levelController;
    CheatHandler::Build(scene);

    // Last, so that a plug-in finds the map, camera, level run and HUD already in place and wired.
    Plugins().Run(scene);
}

}  // namespace kuvo
