/*
 * Drives a camera rig through whole scene frames and checks where the camera lands, how wide it
 * sees and how it shakes. The fixture puts camera and rig on one object and makes a target group
 * the rig's follow source. A test then fills the group, moves the two transforms and steps frames
 * before it reads the camera back. The seed test instead steps a second rig by hand, so that only
 * its noise is compared.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/render/TargetGroup.h"

#include "tests/support/TestScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

using engine::CameraRig;
using engine::TargetGroup;

// The tolerance applies to each axis on its own, not to the distance; passing 0 demands exact
// equality.
void ExpectNear(const glm::vec3& actual, const glm::vec3& expected, float tolerance = 1e-4f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// What the game's camera does after the rig: keeps the camera's x at or below a limit.
class ClampX final : public engine::Component {
public:
    float limit = 1.0f;
    void LateUpdate() override {
        glm::vec3 p = GetTransform().GetPosition();
        p.x = std::min(p.x, limit);
        GetTransform().SetPosition(p);
    }
};

class CameraRigTest : public ::testing::Test {
protected:
    void SetUp() override {
        player = &scene.AddObject("Player").GetTransform();
        boss = &scene.AddObject("Boss").GetTransform();
        group = &scene.Add<TargetGroup>();
        engine::GameObject& cameraObject = scene.AddObject("Main Camera");
        camera = &cameraObject.AddComponent<engine::Camera>();
        rig = &cameraObject.AddComponent<CameraRig>();
        rig->follow = group;
        // With no damping, follow and zoom arrive within the frame, so tests can compare final
        // values after a single step. Tests about easing set their own damping.
        rig->damping = 0.0f;
        rig->followZoom.damping = 0.0f;
    }
    glm::vec3 CameraPosition() const { return camera->GetTransform().GetPosition(); }

    testing_support::TestScene scene;
    engine::Transform* player = nullptr;
    engine::Transform* boss = nullptr;
    TargetGroup* group = nullptr;
    engine::Camera* camera = nullptr;
    CameraRig* rig = nullptr;
};

}  // namespace

TEST_F(CameraRigTest, FollowsTheWeightedCentreOfLiveMembersAtItsOffsetAndTilt) {
    player->SetPosition({0.0f, 0.0f, 0.0f});
    boss->SetPosition({4.0f, 0.0f, 0.0f});
    // Each entry is transform, weight, radius. The centre on x is (1 * 0 + 3 * 4) / (1 + 3) = 3.
    group->targets = {{player, 1.0f, 0.5f}, {boss, 3.0f, 0.5f}};
    scene.StepFrames(1);
    ExpectNear(CameraPosition(), glm::vec3(3.0f, 0.0f, 0.0f) + rig->followOffset);
    EXPECT_NEAR(camera->GetTransform().GetEulerAngles().x, rig->tilt, 1e-3f);

    engine::Destroy(&boss->GetGameObject());   // a gone member no longer counts
    scene.StepFrames(2);
    // Only the player at the origin still counts, so the centre is zero and the camera sits at the
    // bare offset.
    ExpectNear(CameraPosition(), rig->followOffset);

    group->targets.clear();                    // nothing to follow: the camera stays put
    player->SetPosition({9.0f, 0.0f, 9.0f});
    scene.StepFrames(2);
    ExpectNear(CameraPosition(), rig->followOffset);
}

TEST_F(CameraRigTest, FirstPlacementIsImmediateThenDampingEasesWithoutOvershoot) {
    // Damping is on before anything is followed, so the jump checked below can only come from the
    // rule for the first placement.
    rig->damping = 0.3f;
    rig->followZoom.damping = 1.0f;
    player->SetPosition({-5.0f, 0.0f, 0.0f});
    scene.StepFrames(1);   // no one to follow yet
    ExpectNear(CameraPosition(), glm::vec3(0.0f));
    group->targets = {{player, 1.0f, 0.5f}};
    scene.StepFrames(1);
    ExpectNear(CameraPosition(), glm::vec3(-5.0f, 0.0f, 0.0f) + rig->followOffset);
    // The field of view must snap on the first placement too, despite its own damping of 1.
    EXPECT_FLOAT_EQ(camera->GetFieldOfView(), rig->ComputeZoomFieldOfView());

    player->SetPosition({10.0f, 0.0f, 0.0f});
    scene.StepFrames(1);
    const float afterOne = CameraPosition().x;
    // The target jumped 15 units, from -5 to 10. One damped frame has to move the camera, but by
    // less than 2 units.
    EXPECT_GT(afterOne, -5.0f);
    EXPECT_LT(afterOne, -3.0f);
    // 180 frames are three seconds, ten times the damping value, which leaves time to settle.
    scene.StepFrames(180);
    EXPECT_NEAR(CameraPosition().x, 10.0f, 1e-3f);
    EXPECT_LE(CameraPosition().x, 10.0f);
}

TEST_F(CameraRigTest, ZoomFitsTheGroupsSpreadWithinTheFieldOfViewRange) {
    rig->followZoom.fovMin = 5.0f;
    rig->followZoom.fovMax = 60.0f;
    const float distance = glm::length(rig->followOffset);
    // Half the width divided by the distance is the tangent of half the angle, so this is the full
    // angle at which that width just fills the view.
    auto expectedFov = [distance](float across) { return glm::degrees(2.0f * std::atan(across / (2.0f * distance))); };

    player->SetPosition({-3.0f, 0.0f, 0.0f});
    boss->SetPosition({3.0f, 0.0f, 0.0f});
    group->targets = {{player, 1.0f, 1.0f}, {boss, 1.0f, 1.0f}};
    scene.StepFrames(1);
    EXPECT_NEAR(camera->GetFieldOfView(), expectedFov(8.0f), 1e-3f);   // 6 apart plus both radii

    boss->SetPosition({40.0f, 0.0f, 0.0f});   // too far apart to fit: held at the maximum
    scene.StepFrames(1);
    EXPECT_FLOAT_EQ(camera->GetFieldOfView(), 60.0f);

    boss->SetPosition({-3.0f, 0.0f, 0.0f});   // together: the minimum, which the game raises as the player grows
    // Both members share one spot, so only their radii remain, 2 across. That needs a smaller
    // angle than 35, and the lower limit decides.
    rig->followZoom.fovMin = 35.0f;
    scene.StepFrames(1);
    EXPECT_FLOAT_EQ(camera->GetFieldOfView(), 35.0f);
    rig->followZoom.fovMin = 70.0f;            // past the maximum: the minimum wins
    scene.StepFrames(1);
    EXPECT_FLOAT_EQ(camera->GetFieldOfView(), 70.0f);
}

TEST_F(CameraRigTest, NoiseShakesWithinItsAmplitudeOnlyWhileEnabled) {
    group->targets = {{player, 1.0f, 0.5f}};
    scene.StepFrames(10);
    // The zero tolerance is deliberate: disabled noise must add exactly nothing, not merely very
    // little.
    ExpectNear(rig->GetNoiseOffset(), glm::vec3(0.0f), 0.0f);
    ExpectNear(CameraPosition(), rig->followOffset, 0.0f);

    rig->noise = {.enabled = true, .amplitude = 0.25f, .frequency = 10.0f, .seed = 7};
    float largest = 0.0f;
    for (int i = 0; i < 120; ++i) {
        scene.StepFrames(1);
        // The target rests at the origin and damping is off, so whatever differs from the follow
        // offset is the shake.
        const glm::vec3 offset = CameraPosition() - rig->followOffset;
        ExpectNear(offset, rig->GetNoiseOffset());
        // Tracks the largest move along a single axis, so the amplitude is checked per axis and
        // not as the length of the vector.
        largest = std::max({largest, std::abs(offset.x), std::abs(offset.y), std::abs(offset.z)});
    }
    // The lower bound keeps noise that hardly moves from passing. The fixed seed keeps the result
    // repeatable.
    EXPECT_GT(largest, 0.05f);
    EXPECT_LE(largest, 0.25f);

    rig->noise.enabled = false;                // the shake's time is over: back on the follow spot
    scene.StepFrames(1);
    ExpectNear(CameraPosition(), rig->followOffset);
}

TEST_F(CameraRigTest, TheSameSeedShakesTheSameWay) {
    auto shake = [this](uint32_t seed) {
        rig->noise = {.enabled = true, .amplitude = 0.3f, .frequency = 8.0f, .seed = seed};
        std::vector<glm::vec3> offsets;
        // A new rig for each run, so no noise state from an earlier run can carry over into the
        // comparison.
        CameraRig& fresh = camera->GetGameObject().AddComponent<CameraRig>();
        fresh.noise = rig->noise;
        for (int i = 0; i < 20; ++i) {
            fresh.StepRig(1.0f / 60.0f);
            offsets.push_back(fresh.GetNoiseOffset());
        }
        engine::Destroy(&fresh);
        return offsets;
    };
    const std::vector<glm::vec3> first = shake(42);
    EXPECT_EQ(first, shake(42));
    EXPECT_NE(first, shake(43));
}

TEST_F(CameraRigTest, AClampInLateUpdateHoldsAgainstTheFollow) {
    camera->GetGameObject().AddComponent<ClampX>().limit = 1.0f;
    group->targets = {{player, 1.0f, 0.5f}};
    rig->damping = 0.2f;
    player->SetPosition({10.0f, 0.0f, 0.0f});
    // Unclamped, the camera would stand at x = 10 by now, far past the limit of 1.
    scene.StepFrames(60);
    EXPECT_FLOAT_EQ(CameraPosition().x, 1.0f);
    // The follow starts from the clamped spot, so it leaves the edge as soon as the player turns back.
    player->SetPosition({0.0f, 0.0f, 0.0f});
    scene.StepFrames(1);
    // Had the rig eased from its own unclamped position near 10, the clamp would still hold x at
    // exactly 1 after one frame. A value between 0.5 and 1 shows that it eased from the clamped
    // spot.
    EXPECT_LT(CameraPosition().x, 1.0f);
    EXPECT_GT(CameraPosition().x, 0.5f);
}
