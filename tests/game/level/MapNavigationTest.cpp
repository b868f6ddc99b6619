// The off-screen arrows over a headless level: real bosses and creatures from their templates,
// the follow camera on the player, the side bars and the controller as the game scene has them.
#include "../actors/enemy/BossFixture.h"

#include "engine/driver/StateDump.h"
#include "game/level/MapNavigationController.h"

#include <set>
#include <string>

namespace kuvo::player_test {
namespace {

class MapNavigationTest : public BossFixture {
protected:
    // The base set-up must run first, since `scene` comes from it and is used right below. The
    // controller is built before the player and any enemy, so each target can be registered as it
    // is placed.
    void SetUp() override {
        BossFixture::SetUp();
        RegisterMapNavigation();
        arrows = &BuildMapNavigation(scene->GetScene());
        SpawnPlayer().immortal = true;
        scene->StepFrames(2);
    }

    // The offset is added to the player's position at the time of the call. The boss is registered
    // with the arrows right here, so a test does not have to wait for anything else to make it
    // known to them.
    Enemy& PlaceBoss(glm::vec3 offset) {
        Enemy& boss = AddBoss(PlayerPosition() + offset, 4.0f, 2.0f, 0.0f);
        arrows->SetNavigationTarget(BossSetting(), boss.GetTransform());
        return boss;
    }

    // Each creature is registered with the Carrot setting, so the tests can tell creatures apart
    // only by their transform. The object comes from engine::Instantiate, and the caller gets a
    // plain reference to it.
    engine::GameObject& PlaceEnemy(glm::vec3 offset) {
        engine::GameObject* object = engine::Instantiate(ENEMY_CHARACTER_TEMPLATE);
        object->GetTransform().SetPosition(PlayerPosition() + offset);
        arrows->SetNavigationTarget(*settings->GetEnemySetting(EnemyType::Carrot), object->GetTransform());
        return *object;
    }

    // Gives the sides that boss arrows stand on. Two arrows on one side collapse into one entry of
    // the set, so the tests check the number of arrows separately.
    std::set<std::string> BossSides() const {
        std::set<std::string> out;
        const char* names[] = {"left", "top", "right", "bottom"};
        // The side's number indexes the table above, so its order must stay 0 left, 1 top, 2
        // right, 3 bottom.
        for (const auto& s : arrows->BossArrows()) out.insert(names[s.arrow->GetSide()]);
        return out;
    }

    MapNavigationController* arrows = nullptr;
};

TEST_F(MapNavigationTest, OneArrowPerOffScreenBossNoneForOnScreenOnesAndArrowsAreReused) {
    Enemy& left = PlaceBoss({-60.0f, 0.0f, 0.0f});
    PlaceBoss({60.0f, 0.0f, 0.0f});
    Enemy& near = PlaceBoss({3.0f, 0.0f, 1.0f});
    scene->StepFrames(1);
    // Guards the test's premise: were the near boss out of view, its missing arrow would prove
    // nothing.
    ASSERT_TRUE(near.IsVisible());
    StartLevel();
    scene->StepFrames(1);
    EXPECT_EQ(arrows->BossArrows().size(), 2u);
    EXPECT_EQ(BossSides(), (std::set<std::string>{"left", "right"}));
    for (const auto& s : arrows->BossArrows()) EXPECT_NE(s.target.Resolve(), &near.GetTransform());

    // The left boss walks into view: its arrow goes at its next announcement ...
    left.GetTransform().SetPosition(PlayerPosition() + glm::vec3(-2.0f, 0.0f, 1.0f));
    ASSERT_TRUE(StepFor(2.2f, [&] { return arrows->BossArrows().size() == 1u; }));
    // ... and comes back on the same arrow object once it leaves again.
    left.GetTransform().SetPosition(PlayerPosition() + glm::vec3(0.0f, 0.0f, 70.0f));
    ASSERT_TRUE(StepFor(2.2f, [&] { return arrows->BossArrows().size() == 2u; }));
    EXPECT_EQ(BossSides(), (std::set<std::string>{"top", "right"}));
    // Three showings have happened by now (left, right, then top), so a fresh object for the third
    // would make this 3.
    EXPECT_EQ(arrows->ArrowObjectCount(), 2u) << "reused";

    // An eaten boss loses its arrow at once.
    engine::Messenger::Broadcast(MessageKeys::ON_ENEMY_DEATH, MessageKeys::TransformHandle(&left.GetTransform()));
    // No frame is stepped after the broadcast, so the arrow must go inside the message handler
    // itself.
    EXPECT_EQ(arrows->BossArrows().size(), 1u);
    EXPECT_EQ(BossSides(), (std::set<std::string>{"right"}));

    const auto dump = engine::StateDump::Build();
    ASSERT_TRUE(dump.contains("arrows"));
    ASSERT_EQ(dump["arrows"].size(), 1u);
    EXPECT_EQ(dump["arrows"][0]["kind"], "boss");
    EXPECT_EQ(dump["arrows"][0]["side"], "right");
    ASSERT_TRUE(dump.contains("bosses"));
    // The death message only informs its listeners. The boss object still stands in the scene, so
    // the dump lists all three.
    EXPECT_EQ(dump["bosses"].size(), 3u);
    EXPECT_EQ(dump["bosses"][0]["kind"], "RadishTurtle");
}

// Neither StartLevel nor a frame step is used here: the announcements are sent by hand, which
// fixes their order. With room for one arrow, the boss 80 units away gets it first and the one at
// 40 then contests it.
TEST_F(MapNavigationTest, AtTheCapANearerBossTakesTheArrowOfAFartherOne) {
    arrows->MaxDetectBossTarget = 1;
    Enemy& far = PlaceBoss({-80.0f, 0.0f, 0.0f});
    Enemy& nearer = PlaceBoss({40.0f, 0.0f, 0.0f});
    engine::Messenger::Broadcast(MessageKeys::ON_DETECT_ENEMY_INDICATOR, MessageKeys::TransformHandle(&far.GetTransform()));
    ASSERT_EQ(arrows->BossArrows().size(), 1u);
    // Full: the nearer one frees the farther one's place, and takes it on its next call.
    engine::Messenger::Broadcast(MessageKeys::ON_DETECT_ENEMY_INDICATOR, MessageKeys::TransformHandle(&nearer.GetTransform()));
    EXPECT_TRUE(arrows->BossArrows().empty());
    engine::Messenger::Broadcast(MessageKeys::ON_DETECT_ENEMY_INDICATOR, MessageKeys::TransformHandle(&nearer.GetTransform()));
    ASSERT_EQ(arrows->BossArrows().size(), 1u);
    EXPECT_EQ(arrows->BossArrows()[0].target.Resolve(), &nearer.GetTransform());
}

TEST_F(MapNavigationTest, APointingBoosterShowsTheNearestOffScreenCreaturesUntilItEnds) {
    // Of the three off-screen creatures at distances 30, 35 and 70, a cap of 2 leaves out the one
    // at 70. The boss's arrow does not use up this cap.
    arrows->MaxDetectEnemyTarget = 2;
    PlaceBoss({-60.0f, 0.0f, 0.0f});
    engine::GameObject& nearest = PlaceEnemy({0.0f, 0.0f, -30.0f});
    engine::GameObject& second = PlaceEnemy({35.0f, 0.0f, 0.0f});
    PlaceEnemy({0.0f, 0.0f, 70.0f});
    PlaceEnemy({1.0f, 0.0f, 1.0f});  // in view
    StartLevel();
    scene->StepFrames(1);
    EXPECT_TRUE(arrows->EnemyArrows().empty()) << "creatures get arrows only during the booster";

    engine::Messenger::Broadcast(MessageKeys::ON_USE_NAVIGATION_BOOSTER);
    ASSERT_EQ(arrows->EnemyArrows().size(), 2u);
    // Compared as a set, because the order in which the arrows were handed out does not matter.
    std::set<const engine::Transform*> shown;
    for (const auto& s : arrows->EnemyArrows()) shown.insert(s.target.Resolve());
    EXPECT_EQ(shown, (std::set<const engine::Transform*>{&nearest.GetTransform(), &second.GetTransform()}));
    EXPECT_EQ(arrows->BossArrows().size(), 1u);

    // An eaten creature loses its arrow at once.
    engine::Messenger::Broadcast(MessageKeys::ON_EAT_ITEM, MessageKeys::TransformHandle(&nearest.GetTransform()));
    // One arrow remains: the freed place is not given to the creature at 70 within the same
    // broadcast.
    ASSERT_EQ(arrows->EnemyArrows().size(), 1u);
    EXPECT_EQ(arrows->EnemyArrows()[0].target.Resolve(), &second.GetTransform());

    engine::Messenger::Broadcast(MessageKeys::ON_END_NAVIGATION_BOOSTER);
    EXPECT_TRUE(arrows->EnemyArrows().empty());
    EXPECT_EQ(arrows->BossArrows().size(), 1u) << "boss arrows stay";
}

}  // namespace
}  // namespace kuvo::player_test
