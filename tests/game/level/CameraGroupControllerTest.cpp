/*
 * Checks how the level camera follows the player, stays within the map, zooms out with growth,
 * shakes and decides what is in view. The controller under test doesn't move the camera alone: it
 * puts the player into a target group, the rig follows that group, and the controller limits the
 * result to a rectangle taken from the built map. Growth and shakes reach it as broadcast messages
 * or direct calls, and the tests step frames to let the timed parts run. Initialize has to come
 * first in the tests that follow the player, since it fills the target group.
 */
#include "MapBuildFixture.h"

#include "engine/core/Time.h"
#include "engine/messaging/Messenger.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/render/TargetGroup.h"
#include "game/core/events/MessageKeys.h"
#include "game/level/CameraGroupController.h"
#include "game/level/MapManager.h"

#include <fstream>
#include <sstream>

namespace kuvo {
namespace {

// Wires camera, rig, target group and controller together by hand. The scene inside f owns these
// objects; the raw pointers just borrow them.
class CameraGroupControllerTest : public ::testing::Test {
protected:
    void SetUp() override {
        engine::GameObject& cameraObject = f.scene.AddObject("Main Camera");
        cameraObject.SetTag(engine::Camera::MAIN_CAMERA_TAG);
        camera = &cameraObject.AddComponent<engine::Camera>();
        rig = &cameraObject.AddComponent<engine::CameraRig>();
        rig->damping = 0.0f;  // the camera sits on its follow point at once
        group = &f.scene.AddObject("TargetGroup").AddComponent<engine::TargetGroup>();
        rig->follow = engine::Handle<engine::TargetGroup>(group);
        controller = &f.scene.AddObject("CameraGroup").AddComponent<CameraGroupController>();
        controller->mainCamera = engine::Handle<engine::Camera>(camera);
        controller->followZoom = engine::Handle<engine::CameraRig>(rig);
        controller->targetGroup = engine::Handle<engine::TargetGroup>(group);
        controller->mapController = engine::Handle<MapController>(f.map);
        player = &f.scene.AddObject("Player").GetTransform();
    }

    // Builds level 1 from the shipped level list. The conditions short-circuit, so the map is
    // dereferenced only after loading and lookup have succeeded; the result is false if a step
    // fails.
    bool BuildFirstLevel() {
        std::ifstream file(std::string(GAME_CONTENT_DIR) + "/levels.json");
        std::ostringstream text;
        text << file.rdbuf();
        return MapManager::LoadFromText(text.str(), "levels.json") && MapManager::GetMap(1) != nullptr &&
               f.Build(*MapManager::GetMap(1));
    }

    glm::vec3 CameraAt() const { return camera->GetTransform().GetPosition(); }

    MapBuildFixture f;
    engine::Camera* camera = nullptr;
    engine::CameraRig* rig = nullptr;
    engine::TargetGroup* group = nullptr;
    CameraGroupController* controller = nullptr;
    engine::Transform* player = nullptr;
};

TEST_F(CameraGroupControllerTest, FollowsThePlayerInsideTheMapOnceTheMapIsBuilt) {
    controller->Initialize(*player);  // the level run does this before building the map
    ASSERT_EQ(group->targets.size(), 1u);
    EXPECT_EQ(group->targets[0].target.Resolve(), player);
    EXPECT_FALSE(controller->HasCameraLimit()) << "no map yet: nothing to clamp to";
    // Far outside where the map will be: with no limit yet, the camera goes all the way there.
    player->SetPosition({500.0f, 0.0f, 0.0f});
    f.scene.StepFrames(1);
    EXPECT_NEAR(CameraAt().x, 500.0f, 1e-3f);

    ASSERT_TRUE(BuildFirstLevel());
    f.scene.StepFrames(1);
    ASSERT_TRUE(controller->HasCameraLimit());
    const std::vector<glm::vec3>& corners = f.map->GetZoneGrid()->CornerPositions;
    // The insets grow with the border. For a border of 4, ix is 1 and iz is 7, so x is pulled in
    // by 1 on both sides.
    const float ix = (f.map->zone_border / 2) * 0.5f;
    const float iz = static_cast<float>(f.map->zone_border + 3);
    // The y of these vectors holds world z, and the two z sides differ: with iz at 7 the minimum
    // moves out by 7 × 0.5 - 2 = 1.5, while the maximum moves in by the full 7.
    EXPECT_EQ(controller->minMapVector, glm::vec2(corners[0].x + ix, corners[0].z - (iz * 0.5f - 2.0f)));
    EXPECT_EQ(controller->maxMapVector, glm::vec2(corners[3].x - ix, corners[3].z - iz));

    // Both points lie beyond the rectangle on x and z at once, so the camera must rest exactly on
    // a corner of it.
    for (const glm::vec3& at : {glm::vec3(500, 0, 500), glm::vec3(-500, 0, -500)}) {
        player->SetPosition(at);
        f.scene.StepFrames(1);
        const bool high = at.x > 0.0f;
        EXPECT_FLOAT_EQ(CameraAt().x, high ? controller->maxMapVector.x : controller->minMapVector.x);
        EXPECT_FLOAT_EQ(CameraAt().z, high ? controller->maxMapVector.y : controller->minMapVector.y);
    }
    player->SetPosition({0.0f, 0.0f, 0.0f});
    f.scene.StepFrames(1);
    EXPECT_NEAR(CameraAt().x, 0.0f, 1e-3f) << "inside the rectangle the camera just follows";
}

TEST_F(CameraGroupControllerTest, GrowthZoomsOutAndTightensTheClamp) {
    controller->Initialize(*player);
    ASSERT_TRUE(BuildFirstLevel());
    rig->followZoom.fovMin = 30.0f;
    controller->SetStartCamera(40.0f);
    controller->SetStartCamera(70.0f);  // once per scene
    f.scene.StepFrames(30);
    // The first call's 40 is reached and the second call's 70 was ignored.
    EXPECT_FLOAT_EQ(rig->followZoom.fovMin, 40.0f);

    // Taken before the level-ups, to measure how far the clamp moves.
    const float minX = controller->minMapVector.x;
    engine::Messenger::Broadcast(MessageKeys::ON_LEVEL_UP, 0.0f);  // no view: nothing at all
    EXPECT_EQ(controller->CameraLevel, 0);
    engine::Messenger::Broadcast(MessageKeys::ON_LEVEL_UP, 44.0f);
    EXPECT_EQ(controller->CameraLevel, 1);
    // The clamp tightens at once, without a frame, while the offsets and the zoom follow later.
    EXPECT_FLOAT_EQ(controller->minMapVector.x, minX + 1.0f) << "one more unit per side";
    EXPECT_EQ(controller->FOVCamOffsetX, 0.0f) << "the insets wait for the zoom's delay";
    f.scene.StepFrames(8);
    EXPECT_EQ(controller->FOVCamOffsetX, 0.5f);
    EXPECT_EQ(controller->FOVCamOffsetY, 1.0f);
    // The delay is over and the zoom is on its way from 40 to 44.
    EXPECT_GT(rig->followZoom.fovMin, 40.0f);
    f.scene.StepFrames(30);
    EXPECT_FLOAT_EQ(rig->followZoom.fovMin, 44.0f);
    // The range's minimum is already at 44; the camera's own field of view eases after it and
    // needs these extra frames.
    f.scene.StepFrames(300);
    EXPECT_NEAR(camera->GetFieldOfView(), 44.0f, 0.5f) << "the rig's zoom follows the range's minimum";
}

TEST_F(CameraGroupControllerTest, ShakesForItsTimeAndOverlappingShakesEndEachOther) {
    controller->Initialize(*player);
    engine::Messenger::Broadcast(MessageKeys::CAMERA_SHAKE, 0.0f);  // 0: the camera's own 1 s
    EXPECT_TRUE(controller->IsShaking());
    // One second falls between 55 and 65 frames, so the shake is checked just before and just
    // after its end.
    f.scene.StepFrames(55);
    EXPECT_TRUE(controller->IsShaking());
    f.scene.StepFrames(10);
    EXPECT_FALSE(controller->IsShaking());

    controller->CameraShake(1.0f);
    f.scene.StepFrames(6);
    controller->CameraShake(0.2f);  // a short one inside the long one ends it early
    // Twenty frames after the long shake began it would still be running alone, as the 55 frames
    // above show; the short one's end has stopped both.
    f.scene.StepFrames(14);
    EXPECT_FALSE(controller->IsShaking());
    // The end of a shake must also clear the rig's noise, or the camera would stay displaced.
    EXPECT_EQ(rig->GetNoiseOffset(), glm::vec3(0.0f));

    controller->CameraShake(1.0f);
    controller->GetGameObject().SetActive(false);  // leaving the scene: the shake stops with it
    EXPECT_FALSE(controller->IsShaking());
}

TEST_F(CameraGroupControllerTest, OnlyWhatIsStrictlyInsideTheViewIsInTheCamera) {
    // With the rig on, the camera would be moved off the position set by hand below.
    rig->SetEnabled(false);
    camera->GetTransform().SetPosition({0.0f, 0.0f, -10.0f});
    // Glm takes w first, so this is the identity rotation: the camera looks along +z, from -10
    // towards the origin.
    camera->GetTransform().SetRotation(glm::quat(1, 0, 0, 0));
    f.scene.StepFrames(1);
    engine::Transform& thing = f.scene.AddObject("Thing").GetTransform();
    thing.SetPosition({0.0f, 0.0f, 0.0f});
    EXPECT_TRUE(CameraGroupController::IsInCamera(thing));
    thing.SetPosition({0.0f, 0.0f, -20.0f});
    EXPECT_FALSE(CameraGroupController::IsInCamera(thing)) << "behind the camera";
    // Ten units ahead and 1000 to the side is over 89 degrees off the view's axis, far outside its
    // edge.
    thing.SetPosition({1000.0f, 0.0f, 0.0f});
    EXPECT_FALSE(CameraGroupController::IsInCamera(thing));
}

}  // namespace
}  // namespace kuvo
