/*
 * Drives a movement stick from pointer events. Start records the background's resting position and
 * colour, a press highlights the images and runs the drag code at once, and each drag computes the
 * input, moves the knob and may pull the background after the pointer. Release puts the images
 * back and zeroes the input, while the last dragged direction stays readable through
 * GetInputDirNotReset.
 */
#include "game/actors/input/LeftJoystick.h"

#include "engine/render/Camera.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/actors/input/CanvasJoystickImage.h"
#include "game/actors/input/JoystickMath.h"

namespace kuvo {

void LeftJoystick::Start() {
    cam = engine::Camera::FindMain();
    // An Image on this object replaces a background given earlier through SetImages; without one,
    // the earlier background stays in use.
    if (engine::Image* own = GetGameObject().GetComponent<engine::Image>()) bgImage = std::make_unique<CanvasJoystickImage>(own);
    if (!bgImage) return;
    fourCornersArray = bgImage->GetWorldCorners();
    // OnPointerUp returns the background here, because FollowPointer may have moved it during the
    // drag.
    bgImageStartPosition = bgImage->GetAnchoredPosition();
    startColor = bgImage->GetColor();
}

void LeftJoystick::OnEnable() { SetInputDirection(glm::vec2(0.0f)); }

void LeftJoystick::OnDisable() { SetInputDirection(glm::vec2(0.0f)); }

void LeftJoystick::SetInputDirection(glm::vec2 v) {
    inputVector = {v.x, v.y, 0.0f};
    if (joystickKnobImage) {
        joystickKnobImage->SetAnchoredPosition(v);
        joystickKnobImage->SetColor(engine::Colors::WHITE);
    }
}

void LeftJoystick::OnPointerDown(const JoystickPointer& pointer) {
    inputVector = glm::vec3(0.0f);
    if (bgImage) bgImage->SetColor(highlightColor);
    if (joystickKnobImage) joystickKnobImage->SetColor(highlightColor);
    // Treating the press as a drag gives input from the first touch, before the pointer has moved.
    OnDrag(pointer);
}

void LeftJoystick::OnDrag(const JoystickPointer& pointer) {
    if (!bgImage) return;
    glm::vec2 local;
    if (!bgImage->ScreenPointToLocalPoint(pointer.position, local)) return;
    const JoystickDrag drag = ComputeJoystickDrag(local, bgImage->GetSize(), joystickHandleDistance);
    inputVector = drag.inputVector;
    unNormalizedInput = drag.unNormalizedInput;
    if (joystickKnobImage) joystickKnobImage->SetAnchoredPosition(drag.knobPosition);
    // The two lengths differ only when the raw vector was cut: (1.5, 0) against (1, 0) is past the
    // edge, while (0.6, 0) is the same in both.
    const bool pastEdge = glm::length(unNormalizedInput) > glm::length(inputVector);
    if (!joystickStaysInFixedPosition && pastEdge && !joystickStaysUnderPointer) FollowPointer(pointer);
    // OnPointerUp leaves this copy alone, so it keeps the direction of the last drag.
    inputVectorNotReset = inputVector;
}

void LeftJoystick::FollowPointer(const JoystickPointer& pointer) {
    const engine::Camera* camera = cam.Resolve();
    if (camera == nullptr) return;   // no camera, no view to stay inside
    const glm::vec2 pixels = camera->GetPixelSize();
    // The pixel size is a divisor below, so an empty view must stop here.
    if (!(pixels.x > 0.0f) || !(pixels.y > 0.0f)) return;
    // The view's corners in the world, inset by half the background.
    const glm::vec3 screenPoint = camera->WorldToScreenPoint(bgImage->GetWorldPosition());
    // The background moves by the pointer's delta, not to its position, so it keeps its offset
    // from the pointer until the clamp stops it.
    const glm::vec3 moved = screenPoint + glm::vec3(pointer.delta, 0.0f);
    glm::vec3 world = camera->ViewportToWorldPoint({moved.x / pixels.x, moved.y / pixels.y, screenPoint.z});
    const glm::vec3 scale = bgImage->GetParentLossyScale();
    // The size is in the parent's units; the parent's scale brings it to world units to match the
    // view corners.
    const glm::vec2 half = bgImage->GetSize() * 0.5f * glm::vec2(scale.x, scale.y);
    screenMin = camera->ViewportToWorldPoint({0.0f, 0.0f, screenPoint.z}) + glm::vec3(half, 0.0f);
    screenMax = camera->ViewportToWorldPoint({1.0f, 1.0f, screenPoint.z}) - glm::vec3(half, 0.0f);
    // If the view is narrower than the background, the range is empty and the minimum edge wins.
    world.x = ClampInRange(world.x, screenMin.x, screenMax.x);
    world.y = ClampInRange(world.y, screenMin.y, screenMax.y);
    world.z = 0.0f;
    bgImage->SetWorldPosition(world);
}

void LeftJoystick::OnPointerUp(const JoystickPointer& /*pointer*/) {
    inputVector = glm::vec3(0.0f);
    if (joystickKnobImage) {
        joystickKnobImage->SetAnchoredPosition(glm::vec2(0.0f));
        joystickKnobImage->SetColor(engine::Colors::WHITE);
    }
    if (bgImage) {
        bgImage->SetAnchoredPosition(bgImageStartPosition);
        bgImage->SetColor(startColor);
    }
}

}  // namespace kuvo
