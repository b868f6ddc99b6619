/*
 * Builds the tagged main camera that picking rays start from and gives the pixel whose ray runs
 * down its middle.
 */
#include "tests/game/actors/input/InputTestCamera.h"

#include "engine/render/Camera.h"
#include "engine/render/Screen.h"

namespace input_test {

void AddDownwardMainCamera(testing_support::TestScene& scene) {
    engine::GameObject& cameraObject = scene.AddObject("Camera");
    cameraObject.SetTag(engine::Camera::MAIN_CAMERA_TAG);
    cameraObject.AddComponent<engine::Camera>();
    cameraObject.GetTransform().SetPosition({0.0f, 10.0f, 0.0f});
    // Aiming slightly off the vertical keeps the view line from being parallel to the y axis,
    // where an upward reference gives no sideways direction.
    cameraObject.GetTransform().LookAt({0.0f, 0.0f, 0.01f});
}

glm::ivec2 ScreenMiddle() { return engine::Screen::GetSize() / 2; }

}  // namespace input_test
