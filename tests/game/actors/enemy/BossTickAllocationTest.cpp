// A boss's frame allocates nothing once it runs: idle, wander and chase on a built mesh.
#include "BossFixture.h"

#include "tests/support/alloc/AllocationCounter.h"

namespace kuvo::player_test {
namespace {

using BossTickAllocationTest = BossFixture;

TEST_F(BossTickAllocationTest, WanderingAndChasingBossesAllocateNothingPerFrame) {
    ASSERT_TRUE(testing_support::AllocationCounter::IsCounting());
    SpawnPlayer().immortal = true;
    Enemy& chaser = AddBoss(PlayerPosition() + glm::vec3(4.0f, 0.0f, 0.0f), 4.0f, 12.0f, 1.0f);
    Enemy& wanderer = AddBoss(PlayerPosition() + glm::vec3(-20.0f, 0.0f, 15.0f), 4.0f, 4.0f);
    StartLevel();
    ASSERT_TRUE(StepFor(4.0f, [&] { return chaser.GetStateName() == "chase" && wanderer.GetStateName() == "wander"; }));
    scene->StepFrames(100);  // every path and buffer has been made once

    long worst = 0;
    for (int i = 0; i < 100; ++i) {
        testing_support::AllocationCounter counter;
        for (Enemy* boss : Enemy::All()) {
            boss->playerDetector->Update();
            boss->Update();
        }
        worst = std::max(worst, counter.GetCount());
    }
    EXPECT_EQ(worst, 0);
}

}  // namespace
}  // namespace kuvo::player_test
