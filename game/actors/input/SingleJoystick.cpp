/*
 * Turns a press and its drags into a movement vector. A press places the background, runs through
 * OnDrag as if it were a drag, and only then raises OnTouchControllerDown, so listeners already
 * see the new input. A release zeroes the live input, while a second copy keeps the last dragged
 * value.
 */
#include "game/actors/input/SingleJoystick.h"

#include "game/actors/input/JoystickMath.h"

namespace kuvo {

void SingleJoystick::Start() {
    // This is the place that every release, and every press in fixed mode, returns the background
    // to.
    if (bgImage) bgImageStartPosition = bgImage->GetAnchoredPosition();
}

void SingleJoystick::OnEnable() { SetInputDirection(glm::vec2(0.0f)); }

void SingleJoystick::OnDisable() { SetInputDirection(glm::vec2(0.0f)); }

void SingleJoystick::SetInputDirection(glm::vec2 v) {
    inputVector = {v.x, v.y, 0.0f};
    if (joystickKnobImage) joystickKnobImage->SetAnchoredPosition(v);
}

void SingleJoystick::OnPointerDown(const JoystickPointer& pointer) {
    if (bgImage) {
        bgImage->SetActive(true);
        glm::vec2 local;
        if (joystickStaysInFixedPosition) {
            bgImage->SetAnchoredPosition(bgImageStartPosition);
        } else if (bgImage->ScreenPointToParentLocalPoint(pointer.position, local)) {
            // The stick shows under the finger.
            bgImage->SetLocalPosition({local.x, local.y, 0.0f});
        }
    }
    // Must follow the placing above, because OnDrag measures the pointer against the background's
    // current position.
    OnDrag(pointer);
    OnTouchControllerDown.Invoke();
}

void SingleJoystick::OnDrag(const JoystickPointer& pointer) {
    if (!bgImage) return;
    glm::vec2 local;
    // A point that can't be converted leaves the previous input in force.
    if (!bgImage->ScreenPointToLocalPoint(pointer.position, local)) return;
    if (joystickKnobImage) joystickKnobImage->SetColor(knockDownColor);
    const JoystickDrag drag = ComputeJoystickDrag(local, bgImage->GetSize(), joystickHandleDistance);
    inputVector = drag.inputVector;
    unNormalizedInput = drag.unNormalizedInput;
    // Neither OnPointerUp nor SetInputDirection touches this copy, so it outlives the touch.
    inputVectorNotReset = inputVector;
    if (joystickKnobImage) joystickKnobImage->SetAnchoredPosition(drag.knobPosition);
}

void SingleJoystick::OnPointerUp(const JoystickPointer& /*pointer*/) {
    // The last dragged direction and the background's visibility stay as they are.
    inputVector = glm::vec3(0.0f);
    if (joystickKnobImage) {
        joystickKnobImage->SetAnchoredPosition(glm::vec2(0.0f));
        joystickKnobImage->SetColor(engine::Colors::WHITE);
    }
    if (bgImage) bgImage->SetAnchoredPosition(bgImageStartPosition);
}

}  // namespace kuvo
