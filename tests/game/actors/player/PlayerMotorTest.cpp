#include "PlayerFixture.h"

#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Rigidbody.h"
#include "game/actors/player/PlayerMover.h"
#include "game/actors/player/RaycastSensor.h"
#include "game/core/events/MessageKeys.h"
#include "game/level/MapTemplates.h"

namespace kuvo::player_test {
namespace {

constexpr float STEP = 0.02f;

class PlayerMotorTest : public PlayerFixture {};

TEST_F(PlayerMotorTest, TheDefaultCapsuleHoldsTheBodyAtStepHeightAboveTheGround) {
    PlayerController& p = SpawnPlayer();
    const auto& capsule = *p.GetGameObject().GetComponent<engine::CapsuleCollider>();
    EXPECT_FLOAT_EQ(capsule.GetHeight(), 1.8f);
    EXPECT_FLOAT_EQ(capsule.GetRadius(), 0.5f);
    PlayerMover& mover = *p.GetGameObject().GetComponent<PlayerMover>();
    EXPECT_FLOAT_EQ(mover.GetTargetDistance(1.0f), 1.1f);
    EXPECT_NEAR(mover.GetSensorRange(), 1.1011f + 0.2f, 1e-5f) << "the base range with the step zone added";
    EXPECT_TRUE(mover.IsGrounded());
    // The sensor starts at the capsule's centre, 0.09 above the root: the root rests at 1.01.
    EXPECT_NEAR(PlayerPosition().y, 1.01f, 1e-3f);

    // Ground found at 1.0 below the sensor pulls the body up by 0.1 within one step.
    p.GetTransform().SetPosition({0.0f, 0.91f, 0.0f});
    engine::Physics::SyncTransforms();
    mover.CheckForGround();
    EXPECT_NEAR(mover.GetGroundAdjustmentVelocity().y, 0.1f / STEP, 1e-2f);
}

TEST_F(PlayerMotorTest, SteeringReachesItsSpeedAtOnceAndMomentumCoastsToRestByTheNumbers) {
    PlayerController& p = SpawnPlayer();
    struct Case {
        float speed, boost, expected;
    };
    for (const Case& c : {Case{5.0f, 0.0f, 6.0f}, Case{7.0f, 3.5f, 11.5f}}) {
        p.movementSpeed = c.speed;
        p.additionSpeed = c.boost;
        input->direction = {1.0f, 0.0f};
        const float x = PlayerPosition().x;
        scene->StepFrames(1);
        EXPECT_FLOAT_EQ(p.GetMovementVelocity().x, c.expected) << "one unit above the level's speed, plus the boost";
        EXPECT_NEAR(PlayerPosition().x - x, c.expected * STEP, 1e-3f) << "full speed from the first step";
    }
    p.additionSpeed = 0.0f;
    input->direction = {0.0f, 0.0f};
    scene->StepFrames(1);
    EXPECT_EQ(p.GetMovementVelocity(), glm::vec3(0.0f));

    // Friction takes 100 * 0.02 = 2 units per second off the horizontal momentum each step;
    // gravity takes 30 * 0.02 = 0.6 off the vertical, and the ground cancels a fall.
    p.SetMomentum({5.0f, 1.5f, 0.0f});
    std::vector<glm::vec2> seen;
    for (int i = 0; i < 4; ++i) {
        scene->StepFrames(1);
        seen.emplace_back(p.GetMomentum().x, p.GetMomentum().y);
    }
    const std::vector<glm::vec2> expected{{3.0f, 0.9f}, {1.0f, 0.3f}, {0.0f, 0.0f}, {0.0f, 0.0f}};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_NEAR(seen[i].x, expected[i].x, 1e-4f) << "step " << i;
        EXPECT_NEAR(seen[i].y, expected[i].y, 1e-4f) << "step " << i;
    }
    EXPECT_NEAR(p.GetVelocity().x, 0.0f, 1e-6f) << "at rest once the momentum is spent";
}

TEST_F(PlayerMotorTest, SlidesAlongAWallItRunsInto) {
    SpawnPlayer();
    AddBlock({0.0f, 0.0f, 1.5f}, {40.0f, 1.0f});  // a wall whose near face is at z = 1
    input->direction = {1.0f, 1.0f};              // diagonally into it
    scene->StepFrames(60);
    const glm::vec3 at = PlayerPosition();
    EXPECT_LT(at.z, 0.55f) << "the wall holds it";
    EXPECT_GT(at.z, 0.4f);
    // Along the wall it keeps the wall-parallel share of its speed (6 / sqrt 2 per second).
    EXPECT_GT(at.x, 0.8f * 6.0f / std::sqrt(2.0f) * 1.2f);
}

// A map's wall is a row of separate blocks side by side, not one long box: one-unit obstacles, or
// the border's two overlapping blocks per cell of independent scales (1.2-1.4), whose near faces
// stand a few centimetres apart. Pushed diagonally into either, the character, small or grown,
// slides along the seams and the steps between them.
TEST_F(PlayerMotorTest, SlidesAlongARowOfSeparateBlocks) {
    struct Case {
        float scale;
        glm::vec2 push;
        bool border;
    };
    constexpr float BORDER_SCALES[][2] = {{1.39f, 1.21f}, {1.40f, 1.30f}, {1.35f, 1.36f}, {1.20f, 1.40f}, {1.27f, 1.33f}};
    const Case cases[] = {{1.0f, {1.0f, 1.0f}, false}, {2.55f, {1.0f, 1.0f}, false}, {2.55f, {-1.0f, 1.0f}, false},
                          {1.0f, {1.0f, 1.0f}, true},  {2.55f, {-1.0f, 1.0f}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "scale " << c.scale << " push " << c.push.x << (c.border ? " border" : ""));
        PlayerController& p = SpawnPlayer();
        GamePlayManager::SetScaleCharacterEffect(p.GetTransform(), c.scale * c.scale, 0.0f, 0.0f);
        const float radius = 0.5f * c.scale;
        // The row's centre line, the character starting a little short of its nearest face.
        const float row = radius + 0.3f + (c.border ? 0.7f : 0.5f);
        std::vector<engine::GameObject*> blocks;
        for (int i = -20; i <= 20; ++i)
            for (int layer = 0; layer < (c.border ? 2 : 1); ++layer) {
                engine::GameObject& block = scene->AddObject("Block");
                block.GetTransform().SetPosition({static_cast<float>(i), 0.0f, row});
                if (c.border) block.GetTransform().SetLocalScale(BORDER_SCALES[(i + 20) % 5][layer]);
                AddObstacleBody(block, 0.6f);
                blocks.push_back(&block);
            }
        scene->StepFrames(5);
        const glm::vec3 start = PlayerPosition();
        input->direction = c.push;
        scene->StepFrames(50);
        const glm::vec3 at = PlayerPosition();
        const float speed = glm::length(p.GetMovementVelocity());
        // Held by the row: against its nearest face, and never farther off than its farthest one.
        const float nearest = row - (c.border ? 0.7f : 0.5f), farthest = row - (c.border ? 0.6f : 0.5f);
        EXPECT_LT(at.z, farthest - radius + 0.05f) << "the row holds it";
        EXPECT_GT(at.z, nearest - radius - 0.05f) << "it stays pressed against the row";
        // In a second it keeps most of the row-parallel share of its speed.
        EXPECT_GT((at.x - start.x) * c.push.x, 0.8f * speed / std::sqrt(2.0f)) << "from x " << start.x << " to " << at.x;
        input->direction = {0.0f, 0.0f};
        for (engine::GameObject* block : blocks) engine::Destroy(block);
        engine::Destroy(&p.GetGameObject());
        scene->StepFrames(1);
    }
}

TEST_F(PlayerMotorTest, GrowingInAGapPushesItOutAndItIsNeverStuck) {
    PlayerController& p = SpawnPlayer();
    // A corridor along x, 1.2 wide, with a wall at its end on one side only.
    AddBlock({0.0f, 0.0f, 1.1f}, {6.0f, 1.0f});
    AddBlock({0.0f, 0.0f, -1.1f}, {6.0f, 1.0f});
    AddBlock({-1.6f, 0.0f, 0.0f}, {1.0f, 1.2f});
    GamePlayManager::SetScaleCharacterEffect(p.GetTransform(), 4.0f, 0.0f, 0.0f);  // radius 1 now
    scene->StepFrames(10);
    input->direction = {1.0f, 0.0f};
    scene->StepFrames(120);
    const glm::vec3 at = PlayerPosition();
    EXPECT_GT(at.x, 5.0f) << "it walks out of the corridor";
    input->direction = {0.0f, 0.0f};
    scene->StepFrames(10);
    // Out in the open, nothing overlaps its footprint.
    std::array<engine::Handle<engine::Collider>, 8> hits;
    const int n = engine::Physics::OverlapSphereNonAlloc(PlayerPosition(), 0.95f, hits,
                                                         engine::LayerMask::GetMask({PhysicsSettings::OBSTACLE_LAYER}));
    EXPECT_EQ(n, 0);
}

TEST_F(PlayerMotorTest, ShrinkingBackKeepsItOnTheGround) {
    PlayerController& p = SpawnPlayer();
    GamePlayManager::SetScaleCharacterEffect(p.GetTransform(), 9.0f, 0.0f, 0.0f);
    scene->StepFrames(3);
    EXPECT_NEAR(PlayerPosition().y, 3.03f, 1e-2f);
    GamePlayManager::SetScaleCharacterEffect(p.GetTransform(), 1.0f, 0.5f, 0.0f);  // the size booster's end
    scene->StepFrames(40);
    EXPECT_NEAR(PlayerPosition().y, 1.01f, 1e-2f) << "no hovering at the grown height";
}

TEST_F(PlayerMotorTest, AtTimeScaleZeroItDoesNotMove) {
    SpawnPlayer();
    input->direction = {1.0f, 0.0f};
    engine::Time::SetTimeScale(0.0f);
    const glm::vec3 before = PlayerPosition();
    scene->StepFrames(30);
    EXPECT_EQ(PlayerPosition(), before);
    engine::Time::SetTimeScale(1.0f);
    scene->StepFrames(5);
    EXPECT_GT(PlayerPosition().x, before.x);
}

TEST_F(PlayerMotorTest, TheGroundIsSensedOnlyThroughLayersTheBodyCollidesWith) {
    PlayerController& p = SpawnPlayer();
    PlayerMover& mover = *p.GetGameObject().GetComponent<PlayerMover>();
    const int playerLayer = p.GetGameObject().GetLayer();
    engine::Physics::IgnoreLayerCollision(playerLayer, engine::Physics::GetGroundLayer(), true);
    p.GetGameObject().SetLayer(playerLayer);  // the mask is rebuilt when the layer changes, so force it
    p.GetGameObject().SetLayer(0);
    mover.CheckForGround();
    p.GetGameObject().SetLayer(playerLayer);
    mover.CheckForGround();
    EXPECT_FALSE(mover.IsGrounded());
    EXPECT_EQ(mover.GetGroundAdjustmentVelocity(), glm::vec3(0.0f));

    engine::Transform& t = p.GetTransform();
    EXPECT_EQ(RaycastSensor::DirectionOf(t, static_cast<RaycastSensor::CastDirection>(6)), glm::vec3(1.0f));
    EXPECT_EQ(RaycastSensor::DirectionOf(t, RaycastSensor::CastDirection::Left), -t.Right());
}

TEST_F(PlayerMotorTest, AKinematicBodyIsNotMovedByTheMotor) {
    PlayerController& p = SpawnPlayer();
    engine::Messenger::Broadcast(MessageKeys::END_GAME);
    EXPECT_TRUE(p.PlayerRigidbody->IsKinematic());
    GamePlayManager::gameState = GameState::Start;
    input->direction = {1.0f, 0.0f};
    const glm::vec3 before = PlayerPosition();
    scene->StepFrames(20);
    EXPECT_NEAR(PlayerPosition().x, before.x, 1e-4f);
}

}  // namespace
}  // namespace kuvo::player_test
