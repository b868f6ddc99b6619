/*
 * Drives a single boss through its states on a real navigation mesh, without drawing anything.
 * Each test spawns the player first, because most bosses are placed relative to it, then adds the
 * boss and only then starts the level, which wakes it. From there frames are stepped until the
 * boss reports the expected state or a time limit runs out. Deaths, announcements and camera
 * shakes are counted by listeners in the fixture, and those counts last for the whole test, so
 * loops over several cases compare against a saved value or reset them.
 */
#include "BossFixture.h"

#include "engine/physics/Rigidbody.h"
#include "engine/render/SpriteRenderer.h"

#include <glm/glm.hpp>

namespace kuvo::player_test {
namespace {

using BossAITest = BossFixture;

// Distance over the ground only: height is left out, so (0, 5, 0) and (3, 0, 4) are 5 apart.
float Flat(glm::vec3 a, glm::vec3 b) { return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z)); }

TEST_F(BossAITest, WakesAtTheStartIdlesThenWandersWithinItsRadiusOnTheMesh) {
    SpawnPlayer();
    const glm::vec3 start{15.0f, 0.0f, 15.0f};
    Enemy& boss = AddBoss(start, 4.0f, 6.0f);
    EXPECT_EQ(boss.GetTransform().GetLocalScale().x, 2.0f) << "a uniform scale of the root of Size";
    scene->StepFrames(5);
    EXPECT_EQ(boss.GetStateName(), "none") << "nothing moves before the level starts";
    EXPECT_EQ(indications, 0);

    StartLevel();
    scene->StepFrames(1);
    EXPECT_EQ(boss.GetStateName(), "idle");
    EXPECT_EQ(indications, 1) << "the first announcement goes out at once";
    // With the frame before it, this is 26 frames or about 0.5 s, still inside the start wait.
    scene->StepFrames(25);
    EXPECT_EQ(boss.GetStateName(), "idle") << "held for its start wait";

    ASSERT_TRUE(StepFor(2.0f, [&] { return boss.GetStateName() == "wander"; }));
    float farthest = 0.0f;
    // The mesh is sampled every frame and the largest distance is kept, because a look at the
    // final position alone would miss a step off the mesh or a stray trip in between.
    for (int i = 0; i < 1000; ++i) {  // 20 s
        scene->StepFrames(1);
        const glm::vec3 at = boss.GetTransform().GetPosition();
        farthest = std::max(farthest, Flat(at, start));
        ASSERT_TRUE(engine::NavMesh::SamplePosition(at, 0.3f, engine::NavMesh::ALL_AREAS).has_value()) << "off the mesh";
    }
    EXPECT_GT(farthest, 2.0f) << "it wandered";
    // A point within the radius plus the stopping distance it brakes short of.
    EXPECT_LE(farthest, boss.wanderRadius + Enemy::WANDER_STOPPING_DISTANCE);
    EXPECT_EQ(boss.GetStateName(), "wander") << "the player stayed far away";
    // 20 s at one per 1.5 s gives about 13, plus the few sent before it began to wander; the
    // bounds leave room on both sides.
    EXPECT_GE(indications, 10) << "about one announcement every 1.5 s";
    EXPECT_LE(indications, 21);
}

// Both bosses start 5 units away, inside the detection distance of 6, so size alone decides
// whether the chase begins.
TEST_F(BossAITest, ChasesOnlyASmallerPlayerInsideItsRangeAndGivesUpOnceOutOfRange) {
    struct Case {
        float size;       // the boss's
        bool chases;
    };
    for (const Case c : {Case{4.0f, true}, Case{1.0f, false}}) {
        PlayerController& p = SpawnPlayer();
        // Keeps the chasing boss from ending the case by killing the player on contact.
        p.immortal = true;
        const float playerSize = p.GetCurrentSize();
        // A boss of size 4 has a scale of 2, so the player has to be below 2 for that case to
        // count as the smaller one.
        ASSERT_LT(playerSize, 2.0f);
        // Range 12: detected within 6.
        Enemy& boss = AddBoss(PlayerPosition() + glm::vec3(5.0f, 0.0f, 0.0f), c.size, 12.0f, 2.0f);
        StartLevel();
        // For the small boss this runs the full 4 s, so the result means that it never chased in
        // that time.
        const bool chased = StepFor(4.0f, [&] { return boss.GetStateName() == "chase"; });
        EXPECT_EQ(chased, c.chases) << "boss of size " << c.size;
        if (!c.chases) {
            EXPECT_EQ(boss.GetStateName(), "idle") << "a bigger player held in view keeps it idle";
            EXPECT_FALSE(boss.rangeRing->GetGameObject().IsActiveSelf());
        } else {
            const float before = Flat(boss.GetTransform().GetPosition(), PlayerPosition());
            scene->StepFrames(10);
            EXPECT_LT(Flat(boss.GetTransform().GetPosition(), PlayerPosition()), before) << "it closes in";
            EXPECT_TRUE(boss.rangeRing->GetGameObject().IsActiveInHierarchy()) << "the range shows while it chases";
            EXPECT_NEAR(boss.rangeRing->GetWorldSize().y, 12.0f, 0.01f) << "the ring is the range across";
            // The player leaps out of reach: at the end of the hold it goes back to wandering.
            p.GetTransform().SetPosition(PlayerPosition() + glm::vec3(-25.0f, 0.0f, -25.0f));
            ASSERT_TRUE(StepFor(3.0f, [&] { return boss.GetStateName() == "wander"; }));
            // The ring is checked one frame after the change of state, which gives it time to be
            // hidden.
            scene->StepFrames(1);
            EXPECT_FALSE(boss.rangeRing->GetGameObject().IsActiveSelf());
        }
        // Both characters go before the next case, so that a leftover boss or player cannot take
        // part in it.
        engine::Destroy(&boss.GetGameObject());
        engine::Destroy(&p.GetGameObject());
        scene->StepFrames(1);
    }
}

// The comparison is between scales: size 4 gives the boss a scale of 2, so a player at 2.0 eats it
// and one at 1.99 does not.
TEST_F(BossAITest, DiesOnceToAPlayerAtLeastItsSizeThenHides) {
    struct Case {
        float playerScale;
        bool playerDead;
        bool dies;
    };
    // Exactly at the threshold it dies; a dead player eats nothing.
    for (const Case c : {Case{2.0f, false, true}, Case{1.99f, false, false}, Case{2.0f, true, false}}) {
        PlayerController& p = SpawnPlayer();
        p.immortal = true;
        p.GetTransform().SetLocalScale(c.playerScale);
        if (c.playerDead) p.Death();
        // The fixture's records outlive each pass of the loop, so they start from zero for every
        // case.
        deaths = 0;
        shakes.clear();
        // A range of 2 means detection within 1, so at 4 units away the boss does not begin a
        // chase before it is moved into contact.
        Enemy& boss = AddBoss(PlayerPosition() + glm::vec3(4.0f, 0.0f, 0.0f), 4.0f, 2.0f);
        StartLevel();
        scene->StepFrames(2);
        const int announced = indications;
        boss.GetTransform().SetPosition(PlayerPosition());   // contact
        scene->StepFrames(2);
        EXPECT_EQ(boss.Death(), c.dies) << c.playerScale;
        EXPECT_EQ(deaths, c.dies ? 1 : 0);
        if (c.dies) {
            EXPECT_EQ(shakes, std::vector<float>{Enemy::DEATH_SHAKE_SECONDS});
            EXPECT_EQ(boss.GetStateName(), "die");
            EXPECT_TRUE(boss.IsFrozen());
            // It lies there a moment: further contacts change nothing.
            boss.GetTransform().SetPosition(PlayerPosition() + glm::vec3(3.0f, 0.0f, 0.0f));
            scene->StepFrames(2);
            boss.GetTransform().SetPosition(PlayerPosition());
            scene->StepFrames(2);
            EXPECT_EQ(deaths, 1) << "deaths run once";
            // 40 frames are 0.8 s, and the frames already stepped since the death push the total
            // past the moment of hiding.
            scene->StepFrames(40);
            EXPECT_FALSE(boss.GetGameObject().IsActiveSelf()) << "hidden 0.8 s after its death";
            EXPECT_EQ(indications, announced) << "no announcement after its death";
        }
        engine::Destroy(&boss.GetGameObject());
        engine::Destroy(&p.GetGameObject());
        scene->StepFrames(1);
    }
}

// The boss stands 12 units off with detection within 2, so it is wandering, not chasing, when the
// level ends.
TEST_F(BossAITest, TheEndOfTheLevelSendsItToIdleAndStopsItsAnnouncements) {
    SpawnPlayer().immortal = true;
    Enemy& boss = AddBoss(PlayerPosition() + glm::vec3(12.0f, 0.0f, 0.0f), 4.0f, 4.0f);
    StartLevel();
    ASSERT_TRUE(StepFor(3.0f, [&] { return boss.GetStateName() == "wander"; }));
    engine::Messenger::Broadcast(MessageKeys::END_GAME);
    GamePlayManager::gameState = GameState::Lose;
    const int announced = indications;
    // 150 frames are 3 s, long enough for about two more announcements if they were still running.
    scene->StepFrames(150);
    EXPECT_EQ(boss.GetStateName(), "idle");
    EXPECT_EQ(indications, announced);
    EXPECT_TRUE(boss.IsFrozen());
}

// The boss is 5.5 units from the player and detects within 6, so it starts the chase with the wall
// between them. The player is left mortal here, since its death is the sign that the boss arrived.
TEST_F(BossAITest, FindsTheWayRoundAWallOnceTheMeshIsRebuilt) {
    PlayerController& p = SpawnPlayer();
    // A wall between the boss and the player, added after the first build.
    AddBlock(PlayerPosition() + glm::vec3(3.0f, 0.0f, 0.0f), {1.0f, 8.0f});
    // The mesh was built in the fixture's setup, before this wall existed; without the update the
    // boss would plan a path straight through it.
    ASSERT_TRUE(surface->UpdateNavMesh());
    Enemy& boss = AddBoss(PlayerPosition() + glm::vec3(5.5f, 0.0f, 0.0f), 4.0f, 12.0f, 3.0f);
    const glm::vec3 wall = PlayerPosition() + glm::vec3(3.0f, 0.0f, 0.0f);
    StartLevel();
    bool crossedWall = false;
    const bool reached = StepFor(15.0f, [&] {
        const glm::vec3 at = boss.GetTransform().GetPosition();
        // Half the wall's 1 by 8 footprint on each side of its centre. It is tested on every step,
        // because the boss's final position says nothing about the way it took.
        if (std::abs(at.x - wall.x) < 0.5f && std::abs(at.z - wall.z) < 4.0f) crossedWall = true;
        return p.isDeath();
    });
    EXPECT_TRUE(reached) << "the boss caught the smaller player";
    EXPECT_FALSE(crossedWall) << "it went round the wall";
}

}  // namespace
}  // namespace kuvo::player_test
