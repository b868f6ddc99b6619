// The play driver steers the character on a built level map into a creature and reads, from
// the state dump, that it was eaten: the road a script or a bot takes through the real input.
#include "engine/core/Application.h"
#include "engine/driver/DriverCommand.h"
#include "engine/driver/DriverCommandSource.h"
#include "engine/driver/ScriptRunner.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/render/TargetGroup.h"
#include "game/actors/ActorTemplates.h"
#include "game/actors/player/PlayerController.h"
#include "game/core/settings/PhysicsSettings.h"
#include "game/level/CameraGroupController.h"
#include "game/level/GamePlayManager.h"
#include "game/level/MapManager.h"
#include "tests/game/level/MapBuildFixture.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace kuvo {
namespace {

// The layers are named before the map's templates look them up.
struct PhysicsLayers {
    // Settings left by an earlier test are cleared before the defaults are applied, since the
    // physics settings are shared by the whole process.
    PhysicsLayers() {
        engine::Physics::ResetSettings();
        PhysicsSettings::Defaults().Apply();
    }
    ~PhysicsLayers() { engine::Physics::ResetSettings(); }
};

TEST(PlayerDriver, AScriptSteersTheCharacterIntoACreatureAndTheDumpShowsItEaten) {
    engine::InputSystem::Reset();
    // Declared before the fixture and therefore destroyed after it, so the layers stay in place
    // for as long as the fixture's scene exists.
    PhysicsLayers layers;
    MapBuildFixture f;
    // The global keeps a pointer into the fixture, which is why it is set back to null before the
    // fixture goes out of scope at the end of the test.
    GameSettings::SetCurrent(&*f.settings);
    GamePlayManager::LevelDictTarget.Clear();
    RegisterActorTemplates();
    // Must be listening before the map is built, because building is what announces the creatures.
    // This listener passes each one to the level's table, and the count checked after the build
    // depends on it.
    engine::Subscription registered = f.map->onEnemyTarget.AddListener(
        [](const CharacterSetting& c, const ISetting& s, engine::Transform& t) { GamePlayManager::SetEnemyTarget(c, s, t); });

    // The game scene's parts the character needs: the level run, the follow camera.
    engine::GameObject& cameraObject = f.scene.AddObject("Main Camera");
    cameraObject.SetTag(engine::Camera::MAIN_CAMERA_TAG);
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    auto& rig = cameraObject.AddComponent<engine::CameraRig>();
    auto& group = f.scene.AddObject("TargetGroup").AddComponent<engine::TargetGroup>();
    rig.follow = engine::Handle<engine::TargetGroup>(&group);
    auto& cameras = f.scene.AddObject("CameraGroup").AddComponent<CameraGroupController>();
    cameras.mainCamera = engine::Handle<engine::Camera>(&camera);
    cameras.followZoom = engine::Handle<engine::CameraRig>(&rig);
    cameras.targetGroup = engine::Handle<engine::TargetGroup>(&group);
    cameras.mapController = engine::Handle<MapController>(f.map);
    auto& level = f.scene.AddObject("GamePlayManager").AddComponent<GamePlayManager>();
    level.cameraGroupController = engine::Handle<CameraGroupController>(&cameras);

    // Finds the template by its name, so RegisterActorTemplates has to come first.
    engine::GameObject* object = engine::Instantiate(PLAYER_CHARACTER_TEMPLATE);
    ASSERT_NE(object, nullptr);
    auto* player = object->GetComponent<PlayerController>();
    // The character gets its settings before the level and the cameras are given it, in the same
    // order as the player fixture's SpawnPlayer.
    player->InitializePlayer(*f.settings->GetCharacterSetting(CharacterItemType::Grindle));
    level.SetPlayer(*player);
    cameras.Initialize(player->GetTransform());

    std::ifstream file(std::string(GAME_CONTENT_DIR) + "/levels.json");
    std::ostringstream text;
    text << file.rdbuf();
    ASSERT_TRUE(MapManager::LoadFromText(text.str(), "levels.json"));
    ASSERT_TRUE(f.Build(*MapManager::GetMap(1)));
    EXPECT_GT(GamePlayManager::LevelDictTarget.Count(), 0u) << "the map's creatures are registered";

    // A creature of the character's size just right of the start.
    engine::GameObject& carrot = f.scene.AddObject("Carrot");
    // The tag, the layer and the trigger together make this object count as an enemy on contact;
    // registering it below gives it its worth in points.
    carrot.SetTag(PlayerController::ENEMY_TAG);
    carrot.SetLayer(engine::LayerMask::NameToLayer(PhysicsSettings::ENEMY_LAYER));
    carrot.GetTransform().SetPosition({2.5f, 0.0f, 0.0f});
    carrot.AddComponent<engine::SphereCollider>().SetIsTrigger(true);
    ISetting worth;
    // One point makes the result easy to read: the dumped LevelUpPoint goes from 0 to 1 if this
    // creature, and no other, is eaten.
    worth.Point = 1;
    GamePlayManager::SetEnemyTarget(*f.settings->GetEnemySetting(EnemyType::Carrot), worth, carrot.GetTransform());
    GamePlayManager::gameState = GameState::Start;

    std::vector<engine::DriverCommand> commands;
    engine::DriverScriptError error;
    // The script dumps the state, holds the direction to the right for 0.8 s, waits 0.2 s and
    // dumps again. The dash sends both dumps to the stream given in the options.
    ASSERT_TRUE(engine::DriverScript::Parse("dump -\nmove 1 0 0.8\nwait 0.2\ndump -\n", commands, error)) << error.Message;
    std::FILE* dumps = std::tmpfile();
    ASSERT_NE(dumps, nullptr);
    engine::ScriptRunnerOptions options;
    options.DumpStream = dumps;
    // The test steps the frames itself and still has checks to make after the script, so the
    // script's end must not end the run.
    options.EndRunWithScript = false;
    {
        // The inner block destroys the runner before the stream it writes to is read back and
        // closed.
        engine::ScriptRunner runner(std::make_unique<engine::ScriptCommandSource>(std::move(commands)), options);
        runner.Begin();
        // The limit of 200 frames turns a script that never ends into a failed check instead of a
        // hang.
        for (int i = 0; i < 200 && !runner.IsFinished(); ++i) f.scene.StepFrames(1);
        EXPECT_TRUE(runner.IsFinished());
        EXPECT_FALSE(runner.HasFailed());
    }
    // The dumps were written through this same stream, so its position stands at the end and
    // reading has to start over from the front.
    std::rewind(dumps);
    std::vector<nlohmann::json> lines;
    // Each dump is parsed as one line. A line of 65536 characters or more would be split by fgets,
    // and its first piece would fail to parse.
    char buffer[1 << 16];
    while (std::fgets(buffer, sizeof buffer, dumps) != nullptr) lines.push_back(nlohmann::json::parse(buffer));
    std::fclose(dumps);
    ASSERT_EQ(lines.size(), 2u);

    const nlohmann::json& before = lines[0]["player"];
    const nlohmann::json& after = lines[1]["player"];
    EXPECT_EQ(before["character"], "Grindle");
    EXPECT_EQ(before["LevelUpPoint"], 0);
    EXPECT_EQ(after["LevelUpPoint"], 1);
    // The creature stood at x = 2.5, so the character has walked past its place and was not
    // stopped by it.
    EXPECT_GT(after["position"]["x"].get<float>(), 2.5f);
    EXPECT_EQ(after["facing"], "right");
    EXPECT_EQ(after["alive"], true);
    const float levelSpeed = f.settings->GetCharacterSetting(CharacterItemType::Grindle)->settings[0]->Speed;
    EXPECT_FLOAT_EQ(after["speed"].get<float>(), levelSpeed + 1.0f);
    EXPECT_FALSE(carrot.IsActiveSelf());
    EXPECT_TRUE(lines[1]["camera"].contains("fieldOfView"));
    // The camera has no command of its own in the script; it moves because the rig follows the
    // target group, which was set up with the character's transform.
    EXPECT_GT(lines[1]["camera"]["position"]["x"].get<float>(), 1.0f) << "the camera followed";

    // The quit flag, settings, game state, target table and input are static and outlive this
    // test, so they are put back for the tests that follow in the same process.
    engine::Application::ClearQuit();
    GameSettings::SetCurrent(nullptr);
    GamePlayManager::gameState = GameState::None;
    GamePlayManager::LevelDictTarget.Clear();
    engine::InputSystem::Reset();
}

}  // namespace
}  // namespace kuvo
