/*
 * Lays trigger creatures on the character and steps physics frames, so that eating, growing and
 * dying happen through real contacts. Message listeners count what is broadcast, and the checks
 * compare those counts with the character's own state. Size decides the outcome: what is no bigger
 * is eaten, a bigger enemy does nothing, and a bigger boss kills.
 */
#include "PlayerFixture.h"

#include "engine/physics/Rigidbody.h"
#include "engine/render/RenderComponent.h"
#include "game/core/events/MessageKeys.h"

#include <vector>

namespace kuvo::player_test {
namespace {

class PlayerEatingTest : public PlayerFixture {
protected:
    void SetUp() override {
        // The base comes first, as it builds the settings, the scene and the level that the tests
        // use.
        PlayerFixture::SetUp();
        heard.push_back(engine::Messenger::AddListener(MessageKeys::ON_EAT_ITEM,
                                                       [this](const MessageKeys::TransformHandle&) { ++eatItems; }));
        heard.push_back(
            engine::Messenger::AddListener(MessageKeys::ON_LEVEL_UP, [this](float fov) { levelUps.push_back(fov); }));
        heard.push_back(
            engine::Messenger::AddListener(MessageKeys::CAMERA_SHAKE, [this](float s) { shakes.push_back(s); }));
        heard.push_back(engine::Messenger::AddListener(MessageKeys::END_GAME, [this] { ++endGames; }));
    }
    // Puts a creature on the character and lets the contact happen.
    engine::GameObject& Touch(const char* tag, float scale, int point = 1, bool registered = true) {
        // The creature is placed at the character's own position, so the two overlap at once and a
        // single physics step is enough to report the contact.
        engine::GameObject& creature = AddCreature(tag, scale, PlayerPosition(), point, registered);
        scene->StepFrames(1);
        return creature;
    }

    // Keeps the subscriptions for the whole test, so the counters below go on hearing the
    // messages.
    std::vector<engine::Subscription> heard;
    int eatItems = 0;
    int endGames = 0;
    std::vector<float> levelUps;
    std::vector<float> shakes;
};

TEST_F(PlayerEatingTest, WhatIsNoBiggerIsEatenAndABiggerBossKillsUnlessImmortal) {
    struct Case {
        const char* tag;
        float scale;
        bool immortal;
        // Eaten and hidden are separate, because an eaten boss gives its point and yet stays
        // active after the contact.
        bool eaten, hidden, dies;
    };
    // A new character has size 1, so scale 1.0 tests the equal case and 1.41, the size after one
    // growth step, tests the bigger one.
    const Case cases[] = {
        {PlayerController::ENEMY_TAG, 1.0f, false, true, true, false},     // same size: eaten, hidden
        {PlayerController::ENEMY_TAG, 1.41f, false, false, false, false},  // bigger enemy: nothing
        {PlayerController::BOSS_TAG, 1.0f, false, true, false, false},     // the boss hides itself
        {PlayerController::BOSS_TAG, 1.41f, true, false, false, false},    // immortal: nothing
        {PlayerController::BOSS_TAG, 1.41f, false, false, false, true},
    };
    for (const Case& c : cases) {
        PlayerController& p = SpawnPlayer();
        p.immortal = c.immortal;
        // These counters belong to the test and would add up over the cases. The points need no
        // reset, since each case spawns its own character.
        eatItems = endGames = 0;
        engine::GameObject& creature = Touch(c.tag, c.scale);
        const std::string what = std::string(c.tag) + " at " + std::to_string(c.scale);
        EXPECT_EQ(eatItems, c.eaten ? 1 : 0) << what;
        EXPECT_EQ(p.LevelUpPoint, c.eaten ? 1 : 0) << what;
        EXPECT_EQ(creature.IsActiveSelf(), !c.hidden) << what;
        EXPECT_EQ(p.isDeath(), c.dies) << what;
        EXPECT_EQ(endGames, c.dies ? 1 : 0) << what;
        engine::Destroy(&creature);
        engine::Destroy(&p.GetGameObject());
        scene->StepFrames(1);
    }
}

TEST_F(PlayerEatingTest, DeathShakesEndsTheGameStopsTheBodyHidesAfterASecondAndHappensOnce) {
    PlayerController& p = SpawnPlayer();
    int dies = 0;
    engine::Subscription died = p.OnDie.AddListener([&dies] { ++dies; });
    Touch(PlayerController::BOSS_TAG, 2.0f);
    EXPECT_TRUE(p.isDeath());
    // Comparing the whole list checks the strength and also that there was exactly one shake.
    EXPECT_EQ(shakes, std::vector<float>{0.2f});
    EXPECT_EQ(endGames, 1);
    EXPECT_TRUE(p.PlayerRigidbody->IsKinematic());
    EXPECT_EQ(GamePlayManager::gameState, GameState::Start) << "the countdown ends the level later";

    // Dead: a second bigger boss kills nothing more, and nothing is eaten.
    Touch(PlayerController::BOSS_TAG, 2.0f);
    engine::GameObject& enemy = Touch(PlayerController::ENEMY_TAG, 0.5f);
    EXPECT_EQ(dies, 1);
    EXPECT_EQ(endGames, 1);
    EXPECT_TRUE(enemy.IsActiveSelf());
    EXPECT_EQ(eatItems, 0);
    EXPECT_EQ(p.GetInput(), glm::vec2(0.0f));

    // Two frames have passed since the death, one for each later touch. With these 45 that makes
    // 47 frames, or 0.94 s, and the body still shows; ten more make 1.14 s, and it is hidden.
    scene->StepFrames(45);
    EXPECT_TRUE(p.GetGameObject().IsActiveSelf());
    scene->StepFrames(10);
    EXPECT_FALSE(p.GetGameObject().IsActiveSelf()) << "hidden a second after dying";
}

TEST_F(PlayerEatingTest, PointsGrowTheCharacterThroughTheGrowthTable) {
    PlayerController& p = SpawnPlayer();
    // The sums below rest on this target: 2 points are two thirds of the way, and 2 + 2 = 4 passes
    // it.
    ASSERT_EQ(p.levelUpSetting->Target, 3);
    Touch(PlayerController::ENEMY_TAG, 1.0f, 2);
    EXPECT_FLOAT_EQ(p.GetLevelUpProgress(), 2.0f / 3.0f);
    EXPECT_TRUE(levelUps.empty());
    Touch(PlayerController::ENEMY_TAG, 1.0f, 2);  // 4 >= 3: up, and the extra point is dropped
    EXPECT_EQ(p.CharacterLevel, 1);
    EXPECT_EQ(p.LevelUpPoint, 0);
    // CharacterLevel counts from 0 while the table's Level counts from 1, so index 1 holds step 2.
    EXPECT_EQ(p.levelUpSetting->Level, 2);
    EXPECT_FLOAT_EQ(p.currentSize, 1.41f);
    EXPECT_FLOAT_EQ(p.movementSpeed, 5.2f);
    EXPECT_EQ(p.skeletonMesh->GetSortingOrder(), 2 + 11);
    // The growth step's size picks the view: step 2 has Size 2, whose view is 44.
    EXPECT_EQ(levelUps, std::vector<float>{44.0f});
    EXPECT_LT(p.GetTransform().GetLocalScale().x, 1.41f) << "grows over 0.4 s";
    // Twenty-five frames are 0.5 s, enough for the 0.4 s of growth to reach its exact end value.
    scene->StepFrames(25);
    EXPECT_FLOAT_EQ(p.GetTransform().GetLocalScale().x, 1.41f);

    // An object the level did not register gives the eat feedback only.
    int eats = 0;
    engine::Subscription eaten = p.OnEat.AddListener([&eats](engine::Transform&) { ++eats; });
    // Its 5 points would exceed the target of 3 if they counted, so a LevelUpPoint of 0 together
    // with an unchanged CharacterLevel would mean they were ignored.
    Touch(PlayerController::ENEMY_TAG, 1.0f, 5, false);
    EXPECT_EQ(eats, 1);
    EXPECT_EQ(p.LevelUpPoint, 0);
    // Still the two registered creatures: the third one raised OnEat but sent no ON_EAT_ITEM
    // message.
    EXPECT_EQ(eatItems, 2);
}

TEST_F(PlayerEatingTest, TheLastGrowthStepIsNeverPassed) {
    PlayerController& p = SpawnPlayer();
    // The level is an index into the table and starts at 0, so this many calls to OnLevelUp end on
    // the last entry.
    const int last = static_cast<int>(settings->GetLevelUpSettings().size()) - 1;
    for (int level = 0; level < last; ++level) p.OnLevelUp();
    ASSERT_EQ(p.CharacterLevel, last);
    // Drops the messages of the climb, so that anything heard afterwards comes from the touch at
    // the last step.
    levelUps.clear();
    Touch(PlayerController::ENEMY_TAG, 1.0f, p.levelUpSetting->Target);
    EXPECT_EQ(p.CharacterLevel, last);
    EXPECT_EQ(p.LevelUpPoint, 0) << "the points start again";
    EXPECT_TRUE(levelUps.empty());
    EXPECT_FLOAT_EQ(p.currentSize, 3.16f);
}

TEST_F(PlayerEatingTest, AGrabbedEnemyIsPulledInAndEatenByTheContact) {
    PlayerController& p = SpawnPlayer();
    // Both stand three units away, out of contact, so the small one can only be eaten after being
    // pulled in. The big one is twice the character's size and must be left alone.
    engine::GameObject& small = AddCreature(PlayerController::ENEMY_TAG, 1.0f, PlayerPosition() + glm::vec3(3, 0, 0));
    engine::GameObject& big = AddCreature(PlayerController::ENEMY_TAG, 2.0f, PlayerPosition() + glm::vec3(-3, 0, 0));
    scene->StepFrames(1);
    // Called directly with the colliders, which tests the pull without any booster running.
    p.OnGrabItem(*small.GetComponent<engine::SphereCollider>());
    p.OnGrabItem(*big.GetComponent<engine::SphereCollider>());
    scene->StepFrames(30);
    EXPECT_FALSE(small.IsActiveSelf());
    // The point shows that the small one was really eaten through the contact and not merely
    // hidden by the pull.
    EXPECT_EQ(p.LevelUpPoint, 1);
    EXPECT_TRUE(big.IsActiveSelf());
}

}  // namespace
}  // namespace kuvo::player_test
