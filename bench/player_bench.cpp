// One frame of a level being played: the player character steered round the largest shipped map
// among all its creatures (stand-ins with their triggers), with the follow camera clamped to the
// map. Logic, physics and camera; nothing is drawn. Frames are 0.02 s, one physics step each.
#include "SourcePaths.h"

#include "engine/host/HeadlessHost.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Templates.h"
#include "engine/messaging/Messenger.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/TargetGroup.h"
#include "game/actors/ActorTemplates.h"
#include "game/actors/input/IInputReader.h"
#include "game/actors/player/PlayerController.h"
#include "game/core/events/MessageKeys.h"
#include "game/core/pool/PoolFactoryManager.h"
#include "game/core/settings/GameSettings.h"
#include "game/core/settings/MapAssetSetting.h"
#include "game/core/settings/PhysicsSettings.h"
#include "game/level/CameraGroupController.h"
#include "game/level/GamePlayManager.h"
#include "game/level/MapController.h"
#include "game/level/MapManager.h"
#include "game/level/MapTemplates.h"

#include <benchmark/benchmark.h>
#include <fmt/format.h>

#include <cmath>
#include <fstream>
#include <optional>
#include <sstream>

namespace kuvo {
namespace {

// Steers round a circle, so the character keeps walking, turning and meeting creatures.
class CircleInput final : public IInputReader {
public:
    glm::vec2 GetDirection() const override {
        // The angle grows by 0.01 radian per call, so a circle takes about 628 calls, and the
        // direction has length 1 throughout. It advances on calls and not on frames: a second
        // reader in the same frame would speed up the turn.
        const float a = static_cast<float>(++frames) * 0.01f;
        return {std::cos(a), std::sin(a)};
    }
    void EnablePlayerActions() override {}

private:
    // Mutable because GetDirection is const in the interface yet has to advance the angle.
    mutable int64_t frames = 0;
};

// The creatures as the map places them: a picture and a trigger on their layer, of their size.
void RegisterCreatureStandIns() {
    // Both names have to be registered before the map is built and the boss spawned.
    for (const auto& [name, layer, tag] : {std::tuple{"EnemyCharacter", PhysicsSettings::ENEMY_LAYER, "Enemy"},
                                           std::tuple{"BossCharacter", PhysicsSettings::BOSS_LAYER, "Boss"}}) {
        // The captures hold their own copies, since the callback runs when a creature is made,
        // after the loop's tuple is gone.
        engine::Templates::Register(name, [layer = layer, tag = tag](engine::GameObject& root) {
            root.SetTag(tag);
            // The layer name is looked up when a creature is made, not at registration, so the
            // layer has to be named by then.
            root.SetLayer(engine::LayerMask::NameToLayer(layer));
            root.AddComponent<engine::SpriteRenderer>();
            root.AddComponent<engine::SphereCollider>().SetIsTrigger(true);
        });
    }
}

// Out of line, so a profiler can count the timed frames alone (callgrind's --toggle-collect).
[[gnu::noinline]] void PlayerFrame(engine::HeadlessHost& host) { host.StepFrame(); }

void BM_PlayerFrameOnLargestMap(benchmark::State& state) {
    engine::HeadlessHostOptions options;
    options.FixedDelta = 0.02f;
    options.OpenPreferences = false;
    engine::HeadlessHost host(options);
    engine::SceneManager::RegisterScene("PlayerBench", [](engine::Scene&) {});
    host.Boot("PlayerBench");
    // Physics settings are shared by the whole process, so they are put into a known state here
    // and reset again at the end.
    engine::Physics::ResetSettings();
    PhysicsSettings::Defaults().Apply();
    // The map controller and GameSettings::SetCurrent receive plain pointers into these two
    // optionals, so both must stay alive and unmoved while frames run.
    std::optional<GameSettings> settings = GameSettings::LoadFrom(GAME_CONTENT_DIR);
    std::optional<MapAssetSetting> assets = MapAssetSetting::LoadFrom(GAME_CONTENT_DIR);
    std::ifstream file(std::string(GAME_CONTENT_DIR) + "/levels.json");
    std::ostringstream text;
    text << file.rdbuf();
    if (!settings || !assets || !MapManager::LoadFromText(text.str(), "levels.json")) {
        state.SkipWithError("shipped content did not load");
        return;
    }
    const IMap* largest = nullptr;
    // Size is the cell count, so 20 by 30 (600) beats 24 by 24 (576). The strict comparison keeps
    // the first of equally large maps.
    for (const IMap& map : MapManager::ListMaps())
        if (largest == nullptr || map.Width * map.Height > largest->Width * largest->Height) largest = &map;
    GameSettings::SetCurrent(&*settings);
    RegisterMapTemplates(*assets);
    RegisterCreatureStandIns();
    RegisterActorTemplates();

    engine::Scene& scene = *engine::SceneManager::GetActiveScene();
    scene.CreateGameObject("PoolFactoryManager").AddComponent<PoolFactoryManager>();
    // The pool manager gets a frame of its own before the map is built.
    host.StepFrame();
    auto& map = scene.CreateGameObject("Map").AddComponent<MapController>();
    map.mapAssetSetting = &*assets;
    map.gameSettings = &*settings;
    auto& surface = scene.CreateGameObject("NavMeshSurface").AddComponent<engine::NavMeshSurface>();
    surface.SetObstacleLayers(engine::LayerMask::GetMask({PhysicsSettings::OBSTACLE_LAYER}));
    map.navMeshSurface = engine::Handle<engine::NavMeshSurface>(&surface);
    // The listener goes in before the build and the boss spawn, so creatures announced during
    // either are recorded as targets. Added later, it would miss them and the creature count would
    // be too low.
    engine::Subscription registered =
        map.onEnemyTarget.AddListener([](const CharacterSetting& c, const ISetting& s, engine::Transform& t) {
            GamePlayManager::SetEnemyTarget(c, s, t);
        });
    // The target list is static, so entries from an earlier run would otherwise be counted with
    // this map's creatures.
    GamePlayManager::LevelDictTarget.Clear();
    if (!map.BuildImmediately(*largest)) {
        state.SkipWithError("the map did not build");
        return;
    }
    map.SpawnBoss();
    // The wait grows with the map: 12 areas give 14 frames before the camera and player are added.
    host.StepFrames(static_cast<int>(largest->MapAreas.size()) + 2);

    engine::GameObject& cameraObject = scene.CreateGameObject("Main Camera");
    cameraObject.SetTag(engine::Camera::MAIN_CAMERA_TAG);
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    auto& rig = cameraObject.AddComponent<engine::CameraRig>();
    auto& group = scene.CreateGameObject("TargetGroup").AddComponent<engine::TargetGroup>();
    // The rig follows the target group rather than the player directly. The group controller below
    // holds the camera, rig, group and map together, and is given the player's transform once
    // there is one.
    rig.follow = engine::Handle<engine::TargetGroup>(&group);
    auto& cameras = scene.CreateGameObject("CameraGroup").AddComponent<CameraGroupController>();
    cameras.mainCamera = engine::Handle<engine::Camera>(&camera);
    cameras.followZoom = engine::Handle<engine::CameraRig>(&rig);
    cameras.targetGroup = engine::Handle<engine::TargetGroup>(&group);
    cameras.mapController = engine::Handle<MapController>(&map);
    auto& level = scene.CreateGameObject("GamePlayManager").AddComponent<GamePlayManager>();
    level.cameraGroupController = engine::Handle<CameraGroupController>(&cameras);

    engine::GameObject* object = engine::Instantiate(PLAYER_CHARACTER_TEMPLATE);
    auto* player = object != nullptr ? object->GetComponent<PlayerController>() : nullptr;
    // One test covers both failures: no object from the template, or an object without a
    // PlayerController.
    if (player == nullptr) {
        state.SkipWithError("the player character was not made");
        return;
    }
    // The circle input is in place before the player is initialised, and the player shares its
    // ownership.
    player->input = std::make_shared<CircleInput>();
    player->InitializePlayer(*settings->GetCharacterSetting(CharacterItemType::Vorla));
    level.SetPlayer(*player);
    // This needs the handles set above as well as a finished player, so it comes after both.
    cameras.Initialize(player->GetTransform());
    // The state changes before the broadcast, so a listener that reads it during GAME_START
    // already sees Start.
    GamePlayManager::gameState = GameState::Start;
    engine::Messenger::Broadcast(MessageKeys::GAME_START);
    // Ten untimed frames keep the work of starting play out of the measurement.
    host.StepFrames(10);
    // Taken before the timed loop, because play can change the list; the label then gives the
    // number at the start. The object count in the label is read after the loop.
    const size_t creatures = GamePlayManager::LevelDictTarget.Count();

    for (auto _ : state) PlayerFrame(host);

    state.SetLabel(fmt::format("level {} ({} x {}), {} creatures, {} objects", largest->Index, largest->Width,
                               largest->Height, creatures, scene.GetObjectCount()));
    // This state is static and outlives the function. The settings pointer in particular must be
    // dropped here, as the object it points to is destroyed on return.
    GamePlayManager::gameState = GameState::None;
    GamePlayManager::LevelDictTarget.Clear();
    GameSettings::SetCurrent(nullptr);
    engine::Physics::ResetSettings();
}
BENCHMARK(BM_PlayerFrameOnLargestMap)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace kuvo
