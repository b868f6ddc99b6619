/*
 * Checks that a follow camera is pulled in ahead of an obstacle and drifts back once the obstacle
 * is gone. The pivot carries the raycaster, its child six units behind marks the wished place, and
 * a separate object is the one moved as frames run. The distance is read directly first, then
 * through the position that object reaches.
 */
#include "PlayerFixture.h"
#include "game/actors/player/CameraDistanceRaycaster.h"

namespace kuvo::player_test {
namespace {

class CameraDistanceRaycasterTest : public PlayerFixture {};

TEST_F(CameraDistanceRaycasterTest, TheCameraComesInFrontOfWhatIsInTheWayAndEasesBackOut) {
    engine::GameObject& pivotObject = scene->AddObject("Pivot");
    pivotObject.GetTransform().SetPosition({0.0f, 1.0f, 0.0f});
    engine::GameObject& wish = scene->AddObject("Wish", &pivotObject.GetTransform());
    wish.GetTransform().SetLocalPosition({0.0f, 0.0f, -6.0f});
    engine::Transform& shot = scene->AddObject("Shot").GetTransform();
    auto& raycaster = pivotObject.AddComponent<CameraDistanceRaycaster>();
    raycaster.cameraTransform = engine::Handle<engine::Transform>(&shot);
    raycaster.cameraTargetTransform = engine::Handle<engine::Transform>(&wish.GetTransform());
    raycaster.Awake();   // added after its object woke: take the authored references now
    EXPECT_FLOAT_EQ(raycaster.GetCurrentDistance(), 6.0f);
    EXPECT_FLOAT_EQ(raycaster.GetCameraDistance({0.0f, 0.0f, -6.0f}), 6.0f) << "nothing in the way";

    engine::GameObject& block = AddBlock({0.0f, 0.0f, -3.0f}, {4.0f, 1.0f});   // near face at z = -2.5
    scene->StepFrames(1);
    // The probe of radius 0.5 stops 0.5 short of the face, and keeps 0.1 clear of it.
    EXPECT_NEAR(raycaster.GetCameraDistance({0.0f, 0.0f, -6.0f}), 1.9f, 1e-3f);
    scene->StepFrames(30);
    // The pivot is at z = 0 and the face at z = -2.5, so the distance is 2.5 - 0.5 - 0.1 = 1.9.
    EXPECT_NEAR(shot.GetPosition().z, -1.9f, 1e-2f);
    EXPECT_NEAR(shot.GetPosition().y, 1.0f, 1e-4f);

    engine::Destroy(&block);
    scene->StepFrames(2);
    EXPECT_GT(shot.GetPosition().z, -5.0f) << "it eases out, it doesn't jump";
    // These 0.8 s let the easing finish.
    scene->StepFrames(40);
    EXPECT_NEAR(shot.GetPosition().z, -6.0f, 1e-2f);
}

}  // namespace
}  // namespace kuvo::player_test
