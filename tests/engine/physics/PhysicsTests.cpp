/*
 * Puts bodies and colliders into a test scene, advances the simulation and checks where bodies end
 * up, which trigger callbacks fire and what rays, sphere casts and overlap queries find. Most
 * tests step Physics directly by a fixed time; a few go through scene frames to cover scaled time
 * and destruction. Layer names, physics settings and the time scale are shared by the whole
 * process, so the fixture resets them around each test. Expected positions follow from the box
 * faces and the player's radius of 0.5.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "tests/support/ExpectLog.h"
#include "tests/support/TestScene.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

using namespace engine;
using testing_support::ExpectLog;
using testing_support::TestScene;

namespace {

// These serve both as layer indices and as shift counts for masks, as in 1u << PLAYER_LAYER.
constexpr int PLAYER_LAYER = 8;
constexpr int OBSTACLE_LAYER = 9;
constexpr int ENEMY_LAYER = 10;
// Seconds per step: 50 steps are one second, so a free body at 4 m/s moves 0.08 m a step.
constexpr float STEP = 0.02f;

// Counts trigger enters and remembers who touched.
class TriggerRecorder final : public Component {
public:
    // Gets the collider of the other side, so the name stored is that of the object touched, not
    // of the recorder's own.
    void OnTriggerEnter(Collider& other) override {
        ++enters;
        touchedBy.push_back(other.GetGameObject().GetName());
    }
    int enters = 0;
    // Holds copies of the names, which stay readable whatever happens to the objects later.
    std::vector<std::string> touchedBy;
};

// Resets the shared state before and after each test, so neither leftovers from elsewhere nor a
// test that stops halfway can affect the next one.
class PhysicsTest : public ::testing::Test {
protected:
    void SetUp() override {
        LayerMask::ResetLayerNames();
        LayerMask::SetLayerName(PLAYER_LAYER, "Player");
        LayerMask::SetLayerName(OBSTACLE_LAYER, "Obstacle");
        LayerMask::SetLayerName(ENEMY_LAYER, "Enemy");
        Physics::ResetSettings();
    }
    void TearDown() override {
        Physics::ResetSettings();
        LayerMask::ResetLayerNames();
        // Needed because a test may set the scale to 0, and scaled time would then stand still for
        // whatever runs next.
        Time::SetTimeScale(1.0f);
    }

    // A velocity-driven character: dynamic body, upright capsule of radius 0.5, rotation frozen.
    GameObject& AddPlayer(glm::vec3 at, bool withTrigger = false) {
        GameObject& go = scene.AddObject("Player");
        go.SetLayer(PLAYER_LAYER);
        go.GetTransform().SetPosition(at);
        Rigidbody& rb = go.AddComponent<Rigidbody>();
        // Without this a contact could tip the capsule over, and its reach towards a wall would no
        // longer be its radius.
        rb.SetFreezeRotation(true);
        rb.SetUseGravity(false);
        go.AddComponent<CapsuleCollider>();
        // Gives the same object a second collider, so a neighbour can be touched twice by one
        // player.
        if (withTrigger) go.AddComponent<SphereCollider>().SetIsTrigger(true);
        return go;
    }
    GameObject& AddWall(glm::vec3 at, glm::vec3 size, std::string name = "Wall") {
        GameObject& go = scene.AddObject(std::move(name));
        go.SetLayer(OBSTACLE_LAYER);
        go.GetTransform().SetPosition(at);
        go.AddComponent<BoxCollider>().SetSize(size);
        return go;
    }
    // Sets the velocity again before each step, because a contact may have changed it in the step
    // before. An unhindered body moves velocity * steps * 0.02: 5 m/s for 60 steps is 6 m.
    void Drive(GameObject& go, glm::vec3 velocity, int steps) {
        for (int i = 0; i < steps; ++i) {
            go.GetComponent<Rigidbody>()->SetLinearVelocity(velocity);
            Physics::Simulate(STEP);
        }
    }

    // Outlives TearDown, so the settings are reset while the objects of the test still exist.
    TestScene scene;
};

}  // namespace

// Works without the fixture, so it resets the layer names itself at both ends.
TEST(LayerMaskNames, NamesIndicesAndMasks) {
    LayerMask::ResetLayerNames();
    struct Case { const char* name; int layer; };
    // "Enemy" has no layer until it is set below, and the empty name finds none either; both give
    // -1.
    for (const Case& c : {Case{"Default", 0}, Case{"Ignore Raycast", 2}, Case{"UI", 5}, Case{"Enemy", -1}, Case{"", -1}}) {
        EXPECT_EQ(LayerMask::NameToLayer(c.name), c.layer) << c.name;
    }
    ASSERT_TRUE(LayerMask::SetLayerName(10, "Enemy"));
    EXPECT_EQ(LayerMask::NameToLayer("Enemy"), 10);
    EXPECT_EQ(LayerMask::LayerToName(10), "Enemy");
    EXPECT_EQ(LayerMask::LayerToName(40), "");
    {
        ExpectLog expect(LogLevel::Warning, "Can't find layer");
        // An unknown name costs a warning and adds no bit; the known ones still count: 1 | 1024 =
        // 1025.
        EXPECT_EQ(LayerMask::GetMask({"Default", "Enemy", "Nope"}), (1u << 0) | (1u << 10));
    }
    {
        ExpectLog expect(LogLevel::Error, "invalid layer");
        // Masks have 32 bits, 0 to 31, so 32 is the first index past the end.
        EXPECT_FALSE(LayerMask::SetLayerName(32, "Far"));
    }
    LayerMask::ResetLayerNames();
    EXPECT_EQ(LayerMask::NameToLayer("Enemy"), -1);
}

TEST_F(PhysicsTest, VelocityDrivenBodySlidesAlongWall) {
    AddWall({2.0f, 0.0f, 0.0f}, {1.0f, 2.0f, 20.0f});           // face at x = 1.5
    GameObject& player = AddPlayer({0.0f, 0.0f, 0.0f});
    Drive(player, {4.0f, 0.0f, 4.0f}, 50);                       // one second into the wall at 45 degrees
    const glm::vec3 p = player.GetTransform().GetPosition();
    // The wall's face at 1.5 less the radius of 0.5 puts the centre at 1.0; the 0.02 leaves room
    // for slight overlap in the solver.
    EXPECT_LE(p.x, 1.0f + 0.02f);                               // held at the wall
    EXPECT_GE(p.x, 0.9f);
    // Free movement would give 4 m/s * 1 s = 4 m, so at most half a metre may be lost to the
    // contact.
    EXPECT_GT(p.z, 3.5f);                                       // kept its speed along it
    EXPECT_FLOAT_EQ(p.y, 0.0f);
}

TEST_F(PhysicsTest, GrownBodyIsPushedOutOfWall) {
    AddWall({2.0f, 0.0f, 0.0f}, {1.0f, 2.0f, 20.0f});
    // The capsule reaches to 1.45, just short of the face at 1.5. The two steps that follow settle
    // it at its old size, so that it grows as a body already being simulated.
    GameObject& player = AddPlayer({0.95f, 0.0f, 0.0f});
    Drive(player, {0.0f, 0.0f, 0.0f}, 2);
    player.GetTransform().SetLocalScale(2.0f);                  // radius 1: 0.45 inside the wall
    Drive(player, {0.0f, 0.0f, 0.0f}, 40);
    // With radius 1 the centre belongs at 1.5 - 1 = 0.5. The lower bound catches a body that is
    // thrown out too far.
    EXPECT_LE(player.GetTransform().GetPosition().x, 0.5f + 0.02f);
    EXPECT_GT(player.GetTransform().GetPosition().x, 0.3f);
}

TEST_F(PhysicsTest, TriggerEnterFiresOncePerPairOnBothObjects) {
    GameObject& player = AddPlayer({0.0f, 0.0f, 0.0f}, /*withTrigger=*/true);
    auto& playerLog = player.AddComponent<TriggerRecorder>();
    GameObject& enemy = scene.AddObject("Enemy");
    enemy.SetLayer(ENEMY_LAYER);
    enemy.GetTransform().SetPosition({3.0f, 0.0f, 0.0f});
    enemy.AddComponent<SphereCollider>().SetIsTrigger(true);
    auto& enemyLog = enemy.AddComponent<TriggerRecorder>();

    // Runs 6 m, past the enemy at x = 3. Capsule and trigger sphere each overlap it on the way,
    // yet the pair of objects must report a single enter.
    Drive(player, {5.0f, 0.0f, 0.0f}, 60);                      // through the enemy: both colliders touch it
    EXPECT_EQ(playerLog.enters, 1);
    EXPECT_EQ(enemyLog.enters, 1);
    ASSERT_EQ(enemyLog.touchedBy.size(), 1u);
    EXPECT_EQ(enemyLog.touchedBy[0], "Player");
    EXPECT_EQ(playerLog.touchedBy[0], "Enemy");

    // Growing while touching re-fits the footprint without a second enter.
    player.GetTransform().SetPosition({3.0f, 0.0f, 0.0f});
    Drive(player, {0.0f, 0.0f, 0.0f}, 2);
    // Read only after the jump back from about x = 6, since that return may itself be a new enter.
    const int before = enemyLog.enters;
    player.GetTransform().SetLocalScale(1.5f);
    Drive(player, {0.0f, 0.0f, 0.0f}, 3);
    EXPECT_EQ(enemyLog.enters, before);

    // Leaving and coming back is a new enter.
    player.GetTransform().SetPosition({-5.0f, 0.0f, 0.0f});
    // The steps at the far place are what end the touch. Two position changes with no step between
    // them would not show as leaving.
    Drive(player, {0.0f, 0.0f, 0.0f}, 2);
    player.GetTransform().SetPosition({3.0f, 0.0f, 0.0f});
    Drive(player, {0.0f, 0.0f, 0.0f}, 2);
    EXPECT_EQ(enemyLog.enters, before + 1);
}

TEST_F(PhysicsTest, EnemyDeactivatedByEarlierEnterGetsNoLaterCallback) {
    // Two triggers reached in the same step; the first handler hides the other enemy.
    class Eater final : public Component {
    public:
        // Hides whichever enemy is not the one being handled, so the test holds for either
        // callback order. The lookup may find nothing, hence the null check.
        void OnTriggerEnter(Collider& other) override {
            ++eaten;
            for (const char* name : {"First", "Second"}) {
                GameObject* enemy = other.GetGameObject().GetScene().FindGameObject(name);
                if (enemy != nullptr && enemy != &other.GetGameObject()) enemy->SetActive(false);
            }
        }
        int eaten = 0;
    };
    GameObject& player = AddPlayer({0.0f, 0.0f, 0.0f});
    auto& eater = player.AddComponent<Eater>();
    for (const char* name : {"First", "Second"}) {
        GameObject& enemy = scene.AddObject(name);
        // Both centres are about 0.36 from the player's axis, inside its radius of 0.5, so both
        // touches begin in the very first step.
        enemy.GetTransform().SetPosition({0.3f, 0.0f, name[0] == 'F' ? 0.2f : -0.2f});
        enemy.AddComponent<SphereCollider>().SetIsTrigger(true);
    }
    Drive(player, {0.0f, 0.0f, 0.0f}, 1);
    // A second count would mean that a touch gathered in this step was still delivered for an
    // enemy already inactive.
    EXPECT_EQ(eater.eaten, 1);
}

TEST_F(PhysicsTest, ChildTriggerRidesItsParentBodyAndTellsBothObjects) {
    GameObject& player = AddPlayer({0.0f, 0.0f, 0.0f});
    auto& rootLog = player.AddComponent<TriggerRecorder>();
    GameObject& mouth = scene.AddObject("Mouth", &player.GetTransform());
    // One unit to the side with a radius of 0.25, the mouth covers 0.75 to 1.25 and stays clear of
    // the capsule, which ends at 0.5.
    mouth.GetTransform().SetLocalPosition({1.0f, 0.0f, 0.0f});
    auto& mouthTrigger = mouth.AddComponent<SphereCollider>();
    mouthTrigger.SetIsTrigger(true);
    mouthTrigger.SetRadius(0.25f);
    auto& mouthLog = mouth.AddComponent<TriggerRecorder>();
    // The mouth has no Rigidbody of its own, so its collider belongs to the nearest one above it,
    // the player's.
    EXPECT_EQ(mouthTrigger.GetAttachedRigidbody(), player.GetComponent<Rigidbody>());

    GameObject& berry = AddWall({0.0f, 0.0f, 3.0f}, glm::vec3(0.2f), "Berry");
    berry.GetComponent<BoxCollider>()->SetIsTrigger(true);
    auto& berryLog = berry.AddComponent<TriggerRecorder>();
    // Drive so that only the mouth (one unit to the side) passes over the berry.
    player.GetTransform().SetPosition({-1.0f, 0.0f, 0.0f});
    // The mouth travels along x = 0, over the berry, while the capsule reaches only to x = -0.5.
    // The 6 m run takes it well past z = 3.
    Drive(player, {0.0f, 0.0f, 5.0f}, 60);
    EXPECT_GT(player.GetTransform().GetPosition().z, 5.0f);      // the trigger never blocked
    EXPECT_EQ(berryLog.enters, 1);
    EXPECT_EQ(mouthLog.enters, 1);
    // The root is told as well, though its own collider never touched the berry, because the mouth
    // moves with its body.
    EXPECT_EQ(rootLog.enters, 1);
    ASSERT_EQ(berryLog.touchedBy.size(), 1u);
    // The berry sees the object that owns the collider, not the one that owns the body.
    EXPECT_EQ(berryLog.touchedBy[0], "Mouth");
}

TEST_F(PhysicsTest, LayerSwitchTurnsBlockingOffAndOn) {
    GameObject& wall = AddWall({2.0f, 0.0f, 0.0f}, {1.0f, 2.0f, 20.0f});
    GameObject& player = AddPlayer({0.0f, 0.0f, 0.0f});
    // Would be 2 m if free; the wall holds it at about 1.0.
    Drive(player, {4.0f, 0.0f, 0.0f}, 25);                      // pressed against the wall
    EXPECT_LE(player.GetTransform().GetPosition().x, 1.02f);

    Physics::IgnoreLayerCollision(PLAYER_LAYER, OBSTACLE_LAYER, true);   // the touching contact ends
    // Asked with the layers swapped, because the setting holds for the pair in either order.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(OBSTACLE_LAYER, PLAYER_LAYER));
    Drive(player, {4.0f, 0.0f, 0.0f}, 50);
    // From about 1.0 it goes 4 m further. Past 3.0 it is wholly clear of the far face at 2.5, so
    // blocking can be turned on again without an overlap.
    EXPECT_GT(player.GetTransform().GetPosition().x, 3.0f);     // walked through

    Physics::IgnoreLayerCollision(PLAYER_LAYER, OBSTACLE_LAYER, false);
    Drive(player, {-4.0f, 0.0f, 0.0f}, 50);
    // Unblocked it would be back near 1.0; the far face plus the radius stops it at 3.0.
    EXPECT_GE(player.GetTransform().GetPosition().x, 3.0f - 0.02f);      // blocked from the other side

    // Moving the wall itself to a layer the player ignores works the same way.
    constexpr int GHOST_LAYER = 11;
    Physics::IgnoreLayerCollision(PLAYER_LAYER, GHOST_LAYER, true);
    wall.SetLayer(GHOST_LAYER);
    Drive(player, {-4.0f, 0.0f, 0.0f}, 50);
    // From 3.0, 4 m to the left ends near -1. Staying at 3.0 would mean that the wall's new layer
    // had not taken effect.
    EXPECT_LT(player.GetTransform().GetPosition().x, 1.0f);
}

TEST_F(PhysicsTest, OverlapSphereFillsBufferNearestFirst) {
    const std::array<float, 5> distances = {3.0f, 1.0f, 4.0f, 2.0f, 1.0f};
    for (size_t i = 0; i < distances.size(); ++i) {
        // W1 and W4 share x = 1. Their shifts in z, 0.01 and 0.04, are less than the half width of
        // 0.1, so their near faces are equally far from the origin.
        GameObject& go = AddWall({distances[i], 0.0f, static_cast<float>(i) * 0.01f}, glm::vec3(0.2f), "W" + std::to_string(i));
        // W2 leaves the obstacle layer, so only the mask keeps it out of the first query.
        if (i == 2) go.SetLayer(ENEMY_LAYER);
    }
    GameObject& trigger = scene.AddObject("T");
    trigger.GetTransform().SetPosition({0.5f, 0.0f, 0.0f});
    trigger.AddComponent<SphereCollider>().SetIsTrigger(true);

    std::array<Handle<Collider>, 3> buffer;
    const uint32_t obstacles = LayerMask::GetMask({"Obstacle"});
    // Four obstacles are in range, but the return value is the number written. The one left out is
    // the farthest, W0 at 3.
    ASSERT_EQ(Physics::OverlapSphereNonAlloc(glm::vec3(0.0f), 5.0f, buffer, obstacles), 3);
    // Equal distances keep the order the colliders joined in.
    EXPECT_EQ(buffer[0]->GetGameObject().GetName(), "W1");
    EXPECT_EQ(buffer[1]->GetGameObject().GetName(), "W4");
    EXPECT_EQ(buffer[2]->GetGameObject().GetName(), "W3");

    std::array<Handle<Collider>, 10> all;
    // With no mask given all five boxes count, W2 included, and so does the trigger; the next
    // query leaves the trigger out.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc(glm::vec3(0.0f), 5.0f, all), 6);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc(glm::vec3(0.0f), 5.0f, all, LayerMask::EVERYTHING, QueryTriggerInteraction::Ignore), 5);
    // W1 and W4 begin at 0.9, within reach; W3 begins at 1.9.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc(glm::vec3(0.0f), 1.5f, all, obstacles), 2);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc(glm::vec3(0.0f), 5.0f, std::span<Handle<Collider>>()), 0);
}

TEST_F(PhysicsTest, RaycastHitsSidesTopsAndGround) {
    AddWall({3.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 1.0f});           // x 2.5..3.5, y 0..1
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({0.0f, 0.5f, 0.0f}, {1.0f, 0.0f, 0.0f}, hit, 10.0f));
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);
    EXPECT_NEAR(hit.normal.x, -1.0f, 1e-3f);
    EXPECT_EQ(hit.GetCollider()->GetGameObject().GetName(), "Wall");
    // The face is 2.5 away, so a length of 2 ends before it.
    EXPECT_FALSE(Physics::Raycast({0.0f, 0.5f, 0.0f}, {1.0f, 0.0f, 0.0f}, hit, 2.0f));               // too short
    EXPECT_FALSE(Physics::Raycast({0.0f, 0.5f, 0.0f}, {1.0f, 0.0f, 0.0f}, hit, 10.0f, 1u << PLAYER_LAYER));
    EXPECT_FALSE(Physics::Raycast({0.0f, 1.5f, 0.0f}, {1.0f, 0.0f, 0.0f}, hit, 10.0f, 1u << OBSTACLE_LAYER));  // over it
    GameObject& trigger = AddWall({1.0f, 0.5f, 0.0f}, glm::vec3(0.5f), "Trigger");
    trigger.GetComponent<BoxCollider>()->SetIsTrigger(true);
    // The trigger's box begins at x = 0.75, in front of the wall. Queries hit triggers unless told
    // to ignore them.
    ASSERT_TRUE(Physics::Raycast({0.0f, 0.5f, 0.0f}, {1.0f, 0.0f, 0.0f}, hit, 10.0f));
    EXPECT_EQ(hit.GetCollider()->GetGameObject().GetName(), "Trigger");
    ASSERT_TRUE(Physics::Raycast({0.0f, 0.5f, 0.0f}, {1.0f, 0.0f, 0.0f}, hit, 10.0f, LayerMask::EVERYTHING,
                                 QueryTriggerInteraction::Ignore));
    EXPECT_EQ(hit.GetCollider()->GetGameObject().GetName(), "Wall");
    trigger.SetActive(false);

    // Straight down: the top of the box, or the flat ground beside it.
    ASSERT_TRUE(Physics::Raycast({3.0f, 2.0f, 0.0f}, {0.0f, -1.0f, 0.0f}, hit, 5.0f));
    EXPECT_NEAR(hit.distance, 1.0f, 1e-3f);
    EXPECT_FALSE(hit.hitGround);
    // The mask 255 covers layers 0 to 7 and so leaves out the player and obstacle layers, but the
    // ground still answers to it.
    ASSERT_TRUE(Physics::Raycast({0.0f, 1.1f, 0.0f}, {0.0f, -1.0f, 0.0f}, hit, 5.0f, 255u, QueryTriggerInteraction::Ignore));
    EXPECT_TRUE(hit.hitGround);
    EXPECT_NEAR(hit.distance, 1.1f, 1e-5f);
    // The ground is a plane at y = 0 without a collider, so code that uses a hit must check for
    // null or hitGround first.
    EXPECT_EQ(hit.GetCollider(), nullptr);
    EXPECT_FALSE(Physics::Raycast({0.0f, 1.1f, 0.0f}, {0.0f, -1.0f, 0.0f}, hit, 1.0f));             // short of it
    // The ground obeys the mask too: with the player layer alone, the ray misses it.
    EXPECT_FALSE(Physics::Raycast({0.0f, 1.1f, 0.0f}, {0.0f, -1.0f, 0.0f}, hit, 5.0f, 1u << PLAYER_LAYER));
    // Degenerate input is a miss, not a crash.
    EXPECT_FALSE(Physics::Raycast({0.0f, 1.0f, 0.0f}, glm::vec3(0.0f), hit, 5.0f));
}

TEST_F(PhysicsTest, SphereCastStopsAtFirstCollider) {
    AddWall({4.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});           // face at x = 3.5
    RaycastHit hit;
    ASSERT_TRUE(Physics::SphereCast({0.0f, 0.0f, 0.0f}, 0.5f, {1.0f, 0.0f, 0.0f}, hit, 10.0f));
    // The distance is how far the centre travels: the face at 3.5 less the radius of 0.5.
    EXPECT_NEAR(hit.distance, 3.0f, 0.02f);
    // This sweep covers z from 1.5 to 2.5, while the box ends at 0.5.
    EXPECT_FALSE(Physics::SphereCast({0.0f, 0.0f, 2.0f}, 0.5f, {1.0f, 0.0f, 0.0f}, hit, 10.0f));
}

TEST_F(PhysicsTest, KinematicBodyIgnoresVelocityAndFollowsTransform) {
    GameObject& player = AddPlayer({0.0f, 0.0f, 0.0f});
    Rigidbody& rb = *player.GetComponent<Rigidbody>();
    rb.SetIsKinematic(true);
    // A dynamic body would have moved 1 m here.
    Drive(player, {5.0f, 0.0f, 0.0f}, 10);
    EXPECT_FLOAT_EQ(player.GetTransform().GetPosition().x, 0.0f);

    player.GetTransform().SetPosition({-3.0f, 0.0f, 0.0f});    // moved by a tween, say
    // The step carries the new transform into the physics world before the ray asks for it.
    Physics::Simulate(STEP);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast({-6.0f, 0.5f, 0.0f}, {1.0f, 0.0f, 0.0f}, hit, 10.0f));
    // The capsule's near side is at -3 - 0.5 = -3.5, which is 2.5 from the start at -6.
    EXPECT_NEAR(hit.distance, 2.5f, 1e-3f);

    rb.SetIsKinematic(false);
    Drive(player, {5.0f, 0.0f, 0.0f}, 10);
    // Dynamic again, it goes 1 m from where the transform had put it, not from the place it had
    // before it was moved.
    EXPECT_NEAR(player.GetTransform().GetPosition().x, -2.0f, 0.02f);
}

TEST_F(PhysicsTest, ObjectsLeaveAndRejoinWithTheirActivation) {
    GameObject& wall = AddWall({3.0f, 0.5f, 0.0f}, {1.0f, 1.0f, 1.0f});
    RaycastHit hit;
    const glm::vec3 from(0.0f, 0.5f, 0.0f), along(1.0f, 0.0f, 0.0f);
    EXPECT_TRUE(Physics::Raycast(from, along, hit, 10.0f));
    wall.SetActive(false);
    // No step comes between the change and the ray, so activation has to reach queries at once.
    EXPECT_FALSE(Physics::Raycast(from, along, hit, 10.0f));
    wall.SetActive(true);
    EXPECT_TRUE(Physics::Raycast(from, along, hit, 10.0f));
    wall.GetComponent<BoxCollider>()->SetEnabled(false);
    EXPECT_FALSE(Physics::Raycast(from, along, hit, 10.0f));

    // A destroyed body leaves with its colliders.
    GameObject& player = AddPlayer({3.0f, 0.0f, 0.0f});
    // The wall's collider is still disabled, so this hit can only be the player.
    EXPECT_TRUE(Physics::Raycast(from, along, hit, 10.0f));
    Destroy(&player);
    // Destroy is given a frame to take effect before the ray checks again.
    scene.StepFrames(1);
    EXPECT_FALSE(Physics::Raycast(from, along, hit, 10.0f));
    // One more step shows that the simulation runs on with the body gone.
    Physics::Simulate(STEP);
}

TEST_F(PhysicsTest, FixedStepsFollowScaledTime) {
    GameObject& player = AddPlayer({0.0f, 0.0f, 0.0f});
    player.GetComponent<Rigidbody>()->SetLinearVelocity({3.0f, 0.0f, 0.0f});
    Time::SetTimeScale(0.0f);
    scene.StepFrames(30);
    // Thirty frames at scale 0 must add no simulated time, although the body has a velocity.
    EXPECT_FLOAT_EQ(player.GetTransform().GetPosition().x, 0.0f);
    Time::SetTimeScale(1.0f);
    scene.StepFrames(60);                                        // one second of frames
    // One second at 3 m/s is 3 m. The margin of 0.1 allows for frames and fixed steps not lining
    // up: one step is 0.06 m.
    EXPECT_NEAR(player.GetTransform().GetPosition().x, 3.0f, 0.1f);
}

TEST(CapsuleColliderShape, FootprintFollowsDirectionAndClamp) {
    TestScene scene;
    GameObject& go = scene.AddObject("Capsule");
    auto& capsule = go.AddComponent<CapsuleCollider>();
    capsule.SetRadius(0.5f);
    capsule.SetHeight(3.0f);
    struct Case { int direction; glm::vec3 size; };
    // The direction is the index of the long axis, 0 for x, 1 for y and 2 for z. That side is the
    // height of 3, the others the diameter of 1.
    for (const Case& c : {Case{1, {1.0f, 3.0f, 1.0f}}, Case{0, {3.0f, 1.0f, 1.0f}}, Case{2, {1.0f, 1.0f, 3.0f}}}) {
        capsule.SetDirection(c.direction);
        const Bounds b = capsule.GetBounds();
        EXPECT_NEAR(b.Size().x, c.size.x, 0.05f) << c.direction;
        EXPECT_NEAR(b.Size().y, c.size.y, 0.05f) << c.direction;
        EXPECT_NEAR(b.Size().z, c.size.z, 0.05f) << c.direction;
    }
    capsule.SetDirection(1);
    capsule.SetHeight(0.4f);                                     // shorter than wide: a sphere
    // A height of 0.4 is less than the diameter, so the diameter of 1 wins.
    EXPECT_NEAR(capsule.GetBounds().Size().y, 1.0f, 1e-4f);
    ExpectLog expect(LogLevel::Error, "axis 3");
    capsule.SetDirection(3);
    // An axis outside 0 to 2 is reported and the old one kept.
    EXPECT_EQ(capsule.GetDirection(), 1);
}

TEST_F(PhysicsTest, AStaticColliderFollowsItsParentAndItsOwnChangesAfterStandingStill) {
    GameObject& holder = scene.AddObject("Holder");
    GameObject& wall = AddWall({0.0f, 0.0f, 0.0f}, {1.0f, 1.0f, 1.0f});
    wall.GetTransform().SetParent(&holder.GetTransform(), false);
    for (int i = 0; i < 5; ++i) Physics::Simulate(STEP);   // at rest for a while
    std::array<Handle<Collider>, 4> hits;
    const uint32_t walls = LayerMask::FromLayer(OBSTACLE_LAYER);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0.0f, 0.0f, 0.0f}, 0.1f, hits, walls), 1);

    // The wall's own local position stays as it was, so watching only its own transform for
    // changes would miss this move.
    holder.GetTransform().SetPosition({5.0f, 0.0f, 0.0f});   // only the parent moves
    Physics::Simulate(STEP);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({0.0f, 0.0f, 0.0f}, 0.1f, hits, walls), 0);
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({5.0f, 0.0f, 0.0f}, 0.1f, hits, walls), 1);

    wall.GetTransform().SetLocalScale(glm::vec3(4.0f));        // grows where it stands
    wall.SetLayer(ENEMY_LAYER);                                // and changes layer
    Physics::Simulate(STEP);
    // Four times the size spans x from 3 to 7; the old box ended at 5.5. Finding it at 6.8 under
    // the enemy mask takes both the new size and the new layer.
    EXPECT_EQ(Physics::OverlapSphereNonAlloc({6.8f, 0.0f, 0.0f}, 0.1f, hits, LayerMask::FromLayer(ENEMY_LAYER)), 1);
}

TEST_F(PhysicsTest, StandingCollidersAreFoundWhereTheyAreThroughComingGoingAndTheirFirstMove) {
    // More blocks than one shared body holds, one of them turned.
    std::vector<GameObject*> walls;
    // The blocks stand 2 m apart, so block i is at x = 2 * i and the gaps between them are 1 m
    // wide.
    for (int i = 0; i < 150; ++i) walls.push_back(&AddWall({2.0f * static_cast<float>(i), 0.5f, 10.0f}, {1.0f, 1.0f, 1.0f}));
    walls[7]->GetTransform().SetRotation(glm::angleAxis(glm::radians(45.0f), glm::vec3(0.0f, 1.0f, 0.0f)));
    Physics::Simulate(STEP);
    std::array<Handle<Collider>, 4> hits;
    const uint32_t mask = LayerMask::FromLayer(OBSTACLE_LAYER);
    // A small probe that counts the obstacles at one spot; each call overwrites hits.
    const auto wallsAt = [&](float x, float z) { return Physics::OverlapSphereNonAlloc({x, 0.5f, z}, 0.05f, hits, mask); };
    for (int i : {0, 63, 64, 149}) EXPECT_EQ(wallsAt(2.0f * static_cast<float>(i), 10.0f), 1) << "block " << i;
    // Block 7 is at x = 14. Its half diagonal is about 0.71, so it reaches 0.65, while an unturned
    // side at 0.5 plus the probe's 0.05 would not.
    EXPECT_EQ(wallsAt(14.0f, 10.0f + 0.65f), 1) << "the turned block reaches past its unturned sides along its diagonal";
    // This point is about 0.64 from the centre, straight out from a turned face at 0.5, so the
    // probe misses by almost 0.09. An unturned block would contain it.
    EXPECT_EQ(wallsAt(14.0f + 0.45f, 10.0f + 0.45f), 0) << "and not into its unturned corners";
    RaycastHit hit;
    // x = 128 is block 64, whose near face is at z = 9.5.
    ASSERT_TRUE(Physics::Raycast({128.0f, 0.5f, 0.0f}, {0.0f, 0.0f, 1.0f}, hit, 20.0f));
    EXPECT_NEAR(hit.distance, 9.5f, 1e-3f);
    EXPECT_EQ(hit.GetCollider(), walls[64]->GetComponent<BoxCollider>());

    // Some go, others come, one moves after standing still for a while.
    for (int i = 10; i < 80; ++i) walls[i]->SetActive(false);
    for (int i = 0; i < 20; ++i) AddWall({2.0f * static_cast<float>(i), 0.5f, 20.0f}, {1.0f, 1.0f, 1.0f});
    for (int i = 0; i < 5; ++i) Physics::Simulate(STEP);
    // Block 100 stood at x = 200, z = 10, so its old place must be empty and the new one filled
    // after a single step.
    walls[100]->GetTransform().SetPosition({200.0f, 0.5f, 30.0f});
    Physics::Simulate(STEP);
    // x = 40 was block 20, one of those switched off; x = 38 in the next line is the last of the
    // new row.
    EXPECT_EQ(wallsAt(40.0f, 10.0f), 0);
    EXPECT_EQ(wallsAt(38.0f, 20.0f), 1);
    EXPECT_EQ(wallsAt(200.0f, 10.0f), 0);
    EXPECT_EQ(wallsAt(200.0f, 30.0f), 1);
    // A second move checks that a block which has already left its standing place keeps being
    // followed.
    walls[100]->GetTransform().SetPosition({202.0f, 0.5f, 30.0f});
    Physics::Simulate(STEP);
    EXPECT_EQ(wallsAt(200.0f, 30.0f), 0);
    EXPECT_EQ(wallsAt(202.0f, 30.0f), 1);
    walls[40]->SetActive(true);
    // x = 80 is block 40, found again without a step after being switched on.
    EXPECT_EQ(wallsAt(80.0f, 10.0f), 1);
}

TEST_F(PhysicsTest, ATriggerThatStartsMovingWhileTouchedFiresNoSecondEnter) {
    GameObject& player = AddPlayer({0.0f, 0.0f, 0.0f});
    GameObject& enemy = scene.AddObject("Enemy");
    enemy.SetLayer(ENEMY_LAYER);
    enemy.GetTransform().SetPosition({2.0f, 0.0f, 0.0f});
    enemy.AddComponent<SphereCollider>().SetIsTrigger(true);
    auto& log = enemy.AddComponent<TriggerRecorder>();
    Drive(player, {0.0f, 0.0f, 0.0f}, 3);
    // Until now the two were 2 m apart, so the one enter comes from this jump.
    player.GetTransform().SetPosition({2.0f, 0.0f, 0.0f});
    Drive(player, {0.0f, 0.0f, 0.0f}, 3);
    ASSERT_EQ(log.enters, 1);
    for (int i = 1; i <= 5; ++i) {
        // Moves the trigger itself 0.1 m a step, up to 2.5. It still overlaps the player at 2.0
        // all the way, so the touch never ends.
        enemy.GetTransform().SetPosition({2.0f + 0.1f * static_cast<float>(i), 0.0f, 0.0f});
        Drive(player, {0.0f, 0.0f, 0.0f}, 1);
    }
    EXPECT_EQ(log.enters, 1);
    enemy.GetTransform().SetPosition({20.0f, 0.0f, 0.0f});
    // These steps far away end the touch, which makes the return below count as a second enter.
    Drive(player, {0.0f, 0.0f, 0.0f}, 2);
    enemy.GetTransform().SetPosition({2.0f, 0.0f, 0.0f});
    Drive(player, {0.0f, 0.0f, 0.0f}, 2);
    EXPECT_EQ(log.enters, 2);
}
