#pragma once
// A headless level for the player character: the shipped physics layers, settings and template,
// a follow camera looking down the +z axis, the level run's manager in its Start state, and
// helpers that place stand-in creatures (a trigger of the creature's size on the "Enemy" or
// "Boss" layer, registered with the level) and obstacle blocks. Frames are 0.02 s, one physics
// step each.
#include "SourcePaths.h"

#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/messaging/Messenger.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/render/TargetGroup.h"
#include "game/actors/ActorTemplates.h"
#include "game/actors/input/IInputReader.h"
#include "game/actors/player/PlayerController.h"
#include "game/core/settings/GameSettings.h"
#include "game/core/settings/PhysicsSettings.h"
#include "game/level/CameraGroupController.h"
#include "game/level/GamePlayManager.h"
#include "tests/support/TestScene.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>

namespace kuvo::player_test {

// The keyboard and controller as the player controller reads them: a direction set by the test.
class FakeInput final : public IInputReader {
public:
    glm::vec2 direction{0.0f};
    int enabled = 0;
    glm::vec2 GetDirection() const override { return direction; }
    void EnablePlayerActions() override { ++enabled; }
};

inline engine::HeadlessHostOptions PhysicsFrames() {
    engine::HeadlessHostOptions options;
    options.FixedDelta = 0.02f;
    return options;
}

class PlayerFixture : public ::testing::Test {
protected:
    void SetUp() override {
        engine::Physics::ResetSettings();
        PhysicsSettings::Defaults().Apply();
        settings = GameSettings::LoadFrom(GAME_CONTENT_DIR);
        ASSERT_TRUE(settings.has_value());
        GameSettings::SetCurrent(&*settings);
        GamePlayManager::gameState = GameState::Start;
        GamePlayManager::LevelDictTarget.Clear();
        RegisterActorTemplates();
        scene = std::make_unique<testing_support::TestScene>(PhysicsFrames());

        engine::GameObject& cameraObject = scene->AddObject("Main Camera");
        cameraObject.SetTag(engine::Camera::MAIN_CAMERA_TAG);
        camera = &cameraObject.AddComponent<engine::Camera>();
        rig = &cameraObject.AddComponent<engine::CameraRig>();
        group = &scene->AddObject("TargetGroup").AddComponent<engine::TargetGroup>();
        rig->follow = engine::Handle<engine::TargetGroup>(group);
        cameraGroup = &scene->AddObject("CameraGroup").AddComponent<CameraGroupController>();
        cameraGroup->mainCamera = engine::Handle<engine::Camera>(camera);
        cameraGroup->followZoom = engine::Handle<engine::CameraRig>(rig);
        cameraGroup->targetGroup = engine::Handle<engine::TargetGroup>(group);
        cameraGroup->isLimitCameraZone = false;
        level = &scene->AddObject("GamePlayManager").AddComponent<GamePlayManager>();
        level->cameraGroupController = engine::Handle<CameraGroupController>(cameraGroup);
    }

    void TearDown() override {
        scene.reset();
        engine::Time::SetTimeScale(1.0f);
        GameSettings::SetCurrent(nullptr);
        GamePlayManager::gameState = GameState::None;
        GamePlayManager::LevelDictTarget.Clear();
        engine::Physics::ResetSettings();
    }

    const CharacterSetting& Character(CharacterItemType type = CharacterItemType::Vorla) const {
        const CharacterSetting* character = settings->GetCharacterSetting(type);
        EXPECT_NE(character, nullptr);
        return *character;
    }

    // The character made from its template at the origin and initialised, steered by `input`.
    PlayerController& SpawnPlayer(CharacterItemType type = CharacterItemType::Vorla) {
        engine::GameObject* object = engine::Instantiate(PLAYER_CHARACTER_TEMPLATE);
        EXPECT_NE(object, nullptr);
        player = object->GetComponent<PlayerController>();
        player->input = input;
        player->InitializePlayer(Character(type));
        level->SetPlayer(*player);
        cameraGroup->Initialize(player->GetTransform());
        scene->StepFrames(2);  // the body settles on the ground
        return *player;
    }

    // A creature no bigger than `scale` wide, registered with the level with `point` growth points.
    engine::GameObject& AddCreature(const char* tag, float scale, glm::vec3 position, int point = 1,
                                    bool registered = true) {
        engine::GameObject& object = scene->AddObject(tag);
        object.SetTag(tag);
        const bool boss = std::string(tag) == PlayerController::BOSS_TAG;
        object.SetLayer(
            engine::LayerMask::NameToLayer(boss ? PhysicsSettings::BOSS_LAYER : PhysicsSettings::ENEMY_LAYER));
        object.GetTransform().SetPosition(position);
        object.GetTransform().SetLocalScale(scale);
        auto& trigger = object.AddComponent<engine::SphereCollider>();
        trigger.SetIsTrigger(true);
        trigger.SetRadius(0.45f);
        if (registered) {
            ISetting setting;
            setting.Point = point;
            setting.Size = scale * scale;
            GamePlayManager::LevelDictTarget.TryAdd(object.GetTransform(), setting);
        }
        return object;
    }

    // A solid block on the "Obstacle" layer, `size` wide and deep, centred at `position`.
    engine::GameObject& AddBlock(glm::vec3 position, glm::vec2 size) {
        engine::GameObject& object = scene->AddObject("Block");
        object.SetTag("Obstacle");
        object.SetLayer(engine::LayerMask::NameToLayer(PhysicsSettings::OBSTACLE_LAYER));
        object.GetTransform().SetPosition(position);
        auto& box = object.AddComponent<engine::BoxCollider>();
        box.SetSize({size.x, 1.0f, size.y});
        box.SetCenter({0.0f, 0.5f, 0.0f});
        return object;
    }

    glm::vec3 PlayerPosition() const { return player->GetTransform().GetPosition(); }

    std::optional<GameSettings> settings;
    std::unique_ptr<testing_support::TestScene> scene;
    std::shared_ptr<FakeInput> input = std::make_shared<FakeInput>();
    engine::Camera* camera = nullptr;
    engine::CameraRig* rig = nullptr;
    engine::TargetGroup* group = nullptr;
    CameraGroupController* cameraGroup = nullptr;
    GamePlayManager* level = nullptr;
    PlayerController* player = nullptr;
};

}  // namespace kuvo::player_test
