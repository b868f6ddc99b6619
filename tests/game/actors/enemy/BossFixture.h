#pragma once
// The player's headless level with a navigation mesh over a 60 x 60 ground and the real
// creature templates: bosses made from "BossCharacter", set up as the map sets them up.
#include "../player/PlayerFixture.h"

#include "engine/core/Random.h"
#include "engine/nav/NavMesh.h"
#include "game/core/events/MessageKeys.h"
#include "engine/nav/NavMeshSurface.h"
#include "game/actors/enemy/CreatureTemplates.h"
#include "game/actors/enemy/Enemy.h"
#include "game/actors/enemy/PlayerDetector.h"

#include <vector>

namespace kuvo::player_test {

class BossFixture : public PlayerFixture {
protected:
    void SetUp() override {
        PlayerFixture::SetUp();
        engine::Random::InitState(7);
        RegisterCreatureTemplates();
        surface = &scene->AddObject("NavMeshSurface").AddComponent<engine::NavMeshSurface>();
        surface->SetSize({60.0f, 0.0f, 60.0f});
        surface->SetObstacleLayers(engine::LayerMask::GetMask({PhysicsSettings::OBSTACLE_LAYER}));
        ASSERT_TRUE(surface->BuildNavMesh());
        heard.push_back(engine::Messenger::AddListener(MessageKeys::ON_ENEMY_DEATH,
                                                       [this](const MessageKeys::TransformHandle&) { ++deaths; }));
        heard.push_back(engine::Messenger::AddListener(MessageKeys::ON_DETECT_ENEMY_INDICATOR,
                                                       [this](const MessageKeys::TransformHandle&) { ++indications; }));
        heard.push_back(
            engine::Messenger::AddListener(MessageKeys::CAMERA_SHAKE, [this](float s) { shakes.push_back(s); }));
    }
    void TearDown() override {
        heard.clear();
        PlayerFixture::TearDown();
        engine::NavMesh::Clear();
    }

    const CharacterSetting& BossSetting(BossType type = BossType::RadishTurtle) const {
        const CharacterSetting* boss = settings->GetBossSetting(type);
        EXPECT_NE(boss, nullptr);
        return *boss;
    }

    // A boss of `size` and `range` placed at `position` as the map places one.
    Enemy& AddBoss(glm::vec3 position, float size, float range, float speed = 3.0f) {
        engine::GameObject* object = engine::Instantiate(BOSS_CHARACTER_TEMPLATE);
        EXPECT_NE(object, nullptr);
        object->GetTransform().SetPosition(position);
        Enemy* boss = object->GetComponent<Enemy>();
        ISetting setting;
        setting.Level = 1;
        setting.Size = size;
        setting.Range = range;
        setting.Speed = speed;
        setting.Point = 3;
        boss->SetCharacter(BossSetting());
        boss->InitializeEnemy(setting);
        GamePlayManager::LevelDictTarget.TryAdd(object->GetTransform(), setting);
        return *boss;
    }

    void StartLevel() { engine::Messenger::Broadcast(MessageKeys::GAME_START); }

    // Steps until `done` holds, at most `seconds` of 0.02 s frames; true when it held.
    template <typename F> bool StepFor(float seconds, F done) {
        return scene->GetHost().StepUntil(done, static_cast<int>(seconds / 0.02f));
    }

    engine::NavMeshSurface* surface = nullptr;
    std::vector<engine::Subscription> heard;
    int deaths = 0;
    int indications = 0;
    std::vector<float> shakes;
};

}  // namespace kuvo::player_test
