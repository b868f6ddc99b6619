// The play driver fires every booster kind from the panel on a built level map -- three a level,
// the loadout chosen before each -- and reads each one's effect from the state dump.
#include "engine/core/Application.h"
#include "engine/core/Templates.h"
#include "engine/driver/DriverCommand.h"
#include "engine/driver/DriverCommandSource.h"
#include "engine/driver/ScriptRunner.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/Physics.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/render/TargetGroup.h"
#include "game/actors/ActorTemplates.h"
#include "game/actors/boosters/BoosterEffectView.h"
#include "game/actors/boosters/BoosterManager.h"
#include "game/actors/boosters/BoosterPanelController.h"
#include "game/actors/boosters/RegisterBoosters.h"
#include "game/actors/player/PlayerController.h"
#include "game/core/DBMapping.h"
#include "game/core/db/DBStore.h"
#include "game/core/db/DataStoreCatalogues.h"
#include "game/core/records/InventoryDB.h"
#include "game/core/save/DataManager.h"
#include "game/core/settings/PhysicsSettings.h"
#include "game/level/CameraGroupController.h"
#include "game/level/GamePlayManager.h"
#include "game/level/MapManager.h"
#include "game/level/MapTemplates.h"
#include "tests/game/level/MapBuildFixture.h"

#include <cstdio>
#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace kuvo {
namespace {

using B = BoosterItemType;
using BoosterSystem::BoosterManager;
using SaveLoadSystem::DataManager;

// Puts the game's physics settings in place for one test and returns to the engine's own
// afterwards. As a local object it does so even when a failed ASSERT leaves the test early.
struct PhysicsLayers {
    PhysicsLayers() {
        engine::Physics::ResetSettings();
        PhysicsSettings::Defaults().Apply();
    }
    ~PhysicsLayers() { engine::Physics::ResetSettings(); }
};

// Runs the script on the scene and gives back its "dump -" lines.
std::vector<nlohmann::json> RunScript(testing_support::TestScene& scene, const std::string& script) {
    std::vector<engine::DriverCommand> commands;
    engine::DriverScriptError error;
    EXPECT_TRUE(engine::DriverScript::Parse(script, commands, error)) << error.Message;
    // The dumps go to a temporary file so that they can be read back once the script is over;
    // closing the file also deletes it.
    std::FILE* dumps = std::tmpfile();
    engine::ScriptRunnerOptions options;
    options.DumpStream = dumps;
    // Left off because the test goes on stepping the same scene and runs further scripts after
    // this one.
    options.EndRunWithScript = false;
    {
        // The runner takes over the parsed commands and lives only in this block, so it is gone
        // before its stream is rewound and closed.
        engine::ScriptRunner runner(std::make_unique<engine::ScriptCommandSource>(std::move(commands)), options);
        runner.Begin();
        // The cap turns a script that does not finish into a failed expectation instead of a hang.
        for (int i = 0; i < 6000 && !runner.IsFinished(); ++i) scene.StepFrames(1);
        EXPECT_TRUE(runner.IsFinished());
        EXPECT_FALSE(runner.HasFailed());
    }
    std::rewind(dumps);
    std::vector<nlohmann::json> lines;
    // One dump is one line of JSON and has to fit into 1048575 characters; a longer one would be
    // split by fgets and fail to parse. The buffer is static because a megabyte is a lot to put on
    // the stack.
    static char buffer[1 << 20];
    while (std::fgets(buffer, sizeof buffer, dumps) != nullptr) lines.push_back(nlohmann::json::parse(buffer));
    std::fclose(dumps);
    return lines;
}

TEST(BoosterDriver, EveryBoosterFiredFromThePanelShowsItsEffectInTheDump) {
    // Much of the state used here is static and outlasts a single test, so it is reset before
    // anything is built on it.
    engine::InputSystem::Reset();
    PhysicsLayers layers;
    DataManager::ResetHolders();
    BoosterManager::ResetState();
    MapBuildFixture f;
    GameSettings::SetCurrent(&*f.settings);
    GamePlayManager::LevelDictTarget.Clear();
    // Templates are looked up by name when instantiated, so they have to be registered before the
    // panel, the player and the obstacles are made.
    RegisterActorTemplates();
    BoosterSystem::BoosterPanelController::RegisterTemplate();
    BoosterSystem::RegisterBoosterEffectTemplates();
    RegisterBoosterDumpSection();
    // Declared before the store, the catalogues also outlive it, which matters as the store is
    // built on a view of them.
    DataStoreCatalogues catalogues;
    LoadDataStoreCatalogues(GAME_CONTENT_DIR, catalogues);
    DBStore store(catalogues.View());
    store.Initializing();
    DBStore::SetCurrent(&store);
    // One slot for each of the three kinds that startLevel selects.
    DataManager::boosterDB.BoosterSlotUnlock = 3;
    // Attached before the map is built, so that no target announced during the build is missed.
    engine::Subscription registered = f.map->onEnemyTarget.AddListener(
        [](const CharacterSetting& c, const ISetting& s, engine::Transform& t) { GamePlayManager::SetEnemyTarget(c, s, t); });

    engine::GameObject& cameraObject = f.scene.AddObject("Main Camera");
    cameraObject.SetTag(engine::Camera::MAIN_CAMERA_TAG);
    auto& camera = cameraObject.AddComponent<engine::Camera>();
    auto& rig = cameraObject.AddComponent<engine::CameraRig>();
    auto& group = f.scene.AddObject("TargetGroup").AddComponent<engine::TargetGroup>();
    // The camera chain is wired by hand: the rig follows the target group, and the group
    // controller gets the camera, rig, group and map. The level in turn refers to that controller.
    rig.follow = engine::Handle<engine::TargetGroup>(&group);
    auto& cameras = f.scene.AddObject("CameraGroup").AddComponent<CameraGroupController>();
    cameras.mainCamera = engine::Handle<engine::Camera>(&camera);
    cameras.followZoom = engine::Handle<engine::CameraRig>(&rig);
    cameras.targetGroup = engine::Handle<engine::TargetGroup>(&group);
    cameras.mapController = engine::Handle<MapController>(f.map);
    auto& level = f.scene.AddObject("GamePlayManager").AddComponent<GamePlayManager>();
    level.cameraGroupController = engine::Handle<CameraGroupController>(&cameras);
    auto& panel = BoosterSystem::BoosterPanelController::BuildBoosterPanel(f.scene.GetScene());

    std::ifstream file(std::string(GAME_CONTENT_DIR) + "/levels.json");
    std::ostringstream text;
    text << file.rdbuf();
    ASSERT_TRUE(MapManager::LoadFromText(text.str(), "levels.json"));
    ASSERT_TRUE(f.Build(*MapManager::GetMap(1)));
    GamePlayManager::gameState = GameState::Start;

    engine::GameObject* object = engine::Instantiate(PLAYER_CHARACTER_TEMPLATE);
    ASSERT_NE(object, nullptr);
    auto* player = object->GetComponent<PlayerController>();
    const CharacterSetting& character = *f.settings->GetCharacterSetting(CharacterItemType::Vorla);
    level.SetPlayer(*player);
    // The running speed to beat; the first dump has to exceed the character's own Speed by more
    // than 2.
    const float baseSpeed = character.settings[0]->Speed + 1.0f;

    // Starts a fresh round on the same map and player. The order counts: old slots and the old
    // selection go first, then the kinds are stocked, the inventory is set up from that stock, and
    // only then can each kind be selected.
    const auto startLevel = [&](std::vector<B> kinds) {
        // The old slots must go because fireAll finds the new ones by name, from BoosterItem0
        // upwards. Handles whose object is already gone resolve to null and are skipped.
        for (const auto& item : panel.ListBoosterItem)
            if (auto* i = item.Resolve()) engine::Destroy(&i->GetGameObject());
        panel.ListBoosterItem.clear();
        panel.Initialized = false;
        DataManager::boosterDB.ListUseBoosterData.clear();
        for (B kind : kinds) DBMapping::AddBooster(kind, 2);
        BoosterManager::InitializeInventoryBoosters();
        for (B kind : kinds) BoosterManager::LocalBoosterFactory->SelectBooster(kind, B::None, {});
        // Back to the same spot each round; the obstacles placed later are measured from here.
        player->GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
        player->InitializePlayer(character);
        cameras.Initialize(player->GetTransform());
        f.scene.StepFrames(3);
    };
    // Taps each slot in turn, dumps while its booster runs, and waits for its fill to empty.
    const auto fireAll = [&](const std::vector<float>& holdFor) {
        // For a hold of 0.8 the first slot yields a tap on BoosterItem0, "wait 0.800000", "dump -"
        // and "wait 12". There is one dump per entry, so dumps[i] belongs to the booster in slot
        // i, and the path must match the names in the built panel.
        std::string script;
        for (size_t i = 0; i < holdFor.size(); ++i) {
            script += "tap BoosterCanvas/SafeArea/BoosterPanel/BoosterItem" + std::to_string(i) + "/BtnBooster\n";
            script += "wait " + std::to_string(holdFor[i]) + "\ndump -\n";
            script += "wait 12\n";
        }
        return RunScript(f.scene, script);
    };

    // The character's own changes.
    startLevel({B::Speeberry, B::Starmortal, B::Manghost});
    std::vector<nlohmann::json> dumps = fireAll({0.8f, 0.5f, 0.8f});
    ASSERT_EQ(dumps.size(), 3u);
    EXPECT_EQ(dumps[0]["boosters"]["running"], "Speeberry");
    EXPECT_GT(dumps[0]["player"]["speed"].get<float>(), baseSpeed + 1.0f);
    EXPECT_EQ(dumps[1]["boosters"]["running"], "Starmortal");
    EXPECT_EQ(dumps[1]["player"]["immortal"], true);
    EXPECT_EQ(dumps[2]["boosters"]["running"], "Manghost");
    EXPECT_LT(dumps[2]["player"]["opacity"].get<float>(), 0.5f);
    // Slot 0 was fired first and slot 2 just before this dump. One tap brings each to 0, although
    // startLevel added two of every kind.
    EXPECT_EQ(dumps[2]["boosters"]["panel"][0]["Amount"], 0);
    EXPECT_EQ(dumps[2]["boosters"]["inPlay"][2]["Amount"], 0);

    // Growth, the pull and the pointing.
    startLevel({B::Mushize, B::Pumpshole, B::Sunflow});
    const float startScale = player->GetTransform().GetLocalScale().x;
    // The last hold is longer than the others because three pings must have gone out by the time
    // of its dump.
    dumps = fireAll({0.8f, 0.5f, 2.1f});
    ASSERT_EQ(dumps.size(), 3u);
    EXPECT_EQ(dumps[0]["boosters"]["running"], "Mushize");
    EXPECT_GT(dumps[0]["player"]["scale"].get<float>(), startScale * 1.3f);
    EXPECT_EQ(dumps[1]["boosters"]["running"], "Pumpshole");
    // The player's size is read after the whole script has run, so the match also requires that
    // the growth of the first booster was over when the second one was dumped.
    EXPECT_FLOAT_EQ(dumps[1]["boosters"]["pullRange"].get<float>(),
                    BoosterManager::GetBoosterSetting(B::Pumpshole)->Range * player->currentSize);
    EXPECT_EQ(dumps[2]["boosters"]["running"], "Sunflow");
    EXPECT_EQ(dumps[2]["boosters"]["navigationPings"], 3);

    // The breaking ones and the other pointing one: obstacles of the map's own template beside the start.
    startLevel({B::Squareberry, B::Banamerang, B::Wooway});
    std::vector<engine::GameObject*> blocks;
    // These two stand about 2.2 and 2.5 units from the start on the ground plane, while the one at
    // x = 7 is left for the thrown booster.
    for (glm::vec3 at : {glm::vec3(2.0f, 0.0f, 1.0f), glm::vec3(-1.5f, 0.0f, 2.0f)}) {
        blocks.push_back(engine::Instantiate(OBSTACLE_TEMPLATE));
        ASSERT_NE(blocks.back(), nullptr);
        blocks.back()->GetTransform().SetPosition(at);
    }
    engine::GameObject* onTheWay = engine::Instantiate(OBSTACLE_TEMPLATE);  // beyond the crusher's reach
    onTheWay->GetTransform().SetPosition({7.0f, 0.0f, 0.0f});
    f.scene.StepFrames(2);
    // The second hold is very short so that the dump catches the projectile before its flight
    // ends.
    dumps = fireAll({0.3f, 0.1f, 0.5f});
    ASSERT_EQ(dumps.size(), 3u);
    // Kept as a base because the map's own obstacles in reach may add to the two. The count runs
    // on within the level, so the throw has to show up as exactly one more.
    const int crushed = dumps[0]["boosters"]["obstaclesBroken"].get<int>();
    EXPECT_GE(crushed, 2) << "the two put beside the start, and any of the map's own in reach";
    // Broken obstacles are switched off and not destroyed, which is why these pointers can still
    // be read.
    for (engine::GameObject* block : blocks) EXPECT_FALSE(block->IsActiveSelf());
    EXPECT_EQ(dumps[1]["boosters"]["running"], "Banamerang");
    EXPECT_TRUE(dumps[1]["boosters"]["projectile"].is_object()) << "in flight";
    EXPECT_EQ(dumps[2]["boosters"]["obstaclesBroken"], crushed + 1) << "the throw broke the obstacle on its way";
    EXPECT_FALSE(onTheWay->IsActiveSelf());
    EXPECT_EQ(dumps[2]["boosters"]["running"], "Wooway");
    EXPECT_EQ(dumps[2]["boosters"]["navigationPings"], 1);

    // Clears the static state for the tests that follow. The current store and settings point at
    // objects owned by this test, so they are unset before those go out of scope.
    engine::Application::ClearQuit();
    DBStore::SetCurrent(nullptr);
    BoosterManager::ResetState();
    DataManager::ResetHolders();
    GameSettings::SetCurrent(nullptr);
    GamePlayManager::gameState = GameState::None;
    GamePlayManager::LevelDictTarget.Clear();
    engine::InputSystem::Reset();
}

}  // namespace
}  // namespace kuvo
