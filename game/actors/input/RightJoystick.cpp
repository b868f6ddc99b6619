/*
 * Turns pointer drags into an aim vector with a warm-up time. Start measures the background, and
 * the drag limits and the aim test rest on those measurements. A press only recolours the images;
 * OnDrag passes the frame time to DragFor, which writes the input, moves the knob and adds to the
 * drag time, and OnPointerUp puts all of it back. GetInputDirection depends on the time and the
 * input vector while CheckVector depends on the knob's position, so either can answer before the
 * other.
 */
#include "game/actors/input/RightJoystick.h"

#include "engine/core/Time.h"
#include "engine/render/Screen.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/actors/input/CanvasJoystickImage.h"
#include "game/actors/input/JoystickMath.h"

#include <cmath>

namespace kuvo {

void RightJoystick::Start() {
    // A stick built without a knob picture takes its own image as the background and its
    // first child's as the knob.
    if (!joystickKnobImage || !joystickKnobImage->HasSprite()) {
        engine::Image* own = GetGameObject().GetComponent<engine::Image>();
        engine::Transform* child = GetTransform().GetChildCount() > 0 ? GetTransform().GetChild(0) : nullptr;
        engine::Image* knob = child != nullptr ? child->GetGameObject().GetComponent<engine::Image>() : nullptr;
        // An image that is found replaces the one held, while a missing one leaves it as it was,
        // so the background can still be null afterwards.
        if (own != nullptr) bgImage = std::make_unique<CanvasJoystickImage>(own);
        if (knob != nullptr) joystickKnobImage = std::make_unique<CanvasJoystickImage>(knob);
    }
    // Without a background maxAimDistance stays 0, and CheckVector then answers false.
    if (!bgImage) return;
    fourCornersArray = bgImage->GetWorldCorners();
    bgImageStartPosition = bgImage->GetAnchoredPosition();
    startColor = bgImage->GetColor();
    const float half = bgImage->GetSize().x / 2.0f;
    // The diagonal of a square with half the background's width as its side: a width of 200 gives
    // half = 100 and a distance of about 141.4. The height plays no part.
    maxAimDistance = std::sqrt(2.0f * half * half);
    canvasRect = bgImage->GetParentSize();
}

void RightJoystick::OnEnable() { SetInputVector(glm::vec3(0.0f)); }

void RightJoystick::OnDisable() { SetInputVector(glm::vec3(0.0f)); }

// The vector doubles as the knob's anchored position, unscaled, so (1, 0) moves the knob by one
// unit only.
void RightJoystick::SetInputVector(const glm::vec3& v) {
    inputVector = v;
    if (joystickKnobImage) {
        joystickKnobImage->SetAnchoredPosition({v.x, v.y});
        joystickKnobImage->SetColor(engine::Colors::WHITE);
    }
}

void RightJoystick::DisableInputVector() {
    inputVector = glm::vec3(0.0f);
    if (joystickKnobImage) {
        joystickKnobImage->SetColor(engine::Colors::WHITE);
        joystickKnobImage->SetAnchoredPosition(glm::vec2(0.0f));
    }
}

glm::vec2 RightJoystick::GetInputDirection() const {
    // The comparison is inclusive, so exactly AIM_DELAY still gives zero. With drags of 0.04 s
    // each, three add up to 0.12 and give nothing; the fourth reaches 0.16 and gives the
    // direction.
    if (time <= AIM_DELAY) return glm::vec2(0.0f);
    const glm::vec3 direction = NormalizedOrZero(inputVector);
    return {direction.x, direction.y};
}

bool RightJoystick::CheckVector() const {
    // The zero test also guards the division below.
    if (maxAimDistance == 0.0f || !joystickKnobImage) return false;
    // With a distance of 141.4 and aim_offset at 0.25, the knob has to be at least about 35.4 from
    // its centre.
    return glm::length(joystickKnobImage->GetAnchoredPosition()) / maxAimDistance >= aim_offset;
}

void RightJoystick::OnPointerDown(const JoystickPointer& /*pointer*/) {
    if (bgImage) bgImage->SetColor(highlightColor);
    if (joystickKnobImage) joystickKnobImage->SetColor(highlightColor);
}

void RightJoystick::OnDrag(const JoystickPointer& pointer) { DragFor(pointer, engine::Time::DeltaTime()); }

void RightJoystick::DragFor(const JoystickPointer& pointer, float deltaTime) {
    if (!bgImage) return;
    glm::vec2 local;
    // When the point can't be converted, the input and the knob keep their last values, but the
    // drag time still grows.
    if (bgImage->ScreenPointToLocalPoint(pointer.position, local)) {
        const glm::vec2 size = bgImage->GetSize();
        const JoystickDrag drag = ComputeJoystickDrag(local, size, joystickHandleDistance);
        inputVector = drag.inputVector;
        unNormalizedInput = drag.unNormalizedInput;
        if (joystickKnobImage) joystickKnobImage->SetAnchoredPosition(drag.knobPosition);

        // The raw input being longer than the one kept means that the pointer has run beyond what
        // the stick can express.
        const bool pastEdge = glm::length(unNormalizedInput) > glm::length(inputVector);
        if (!joystickStaysInFixedPosition && pastEdge && !joystickStaysUnderPointer) {
            // The background follows the pointer, kept on the right half of the screen.
            const float width = static_cast<float>(engine::Screen::GetWidth());
            const float height = static_cast<float>(engine::Screen::GetHeight());
            glm::vec3 position = bgImage->GetWorldPosition() + glm::vec3(pointer.delta, 0.0f);
            // On a screen 1920 wide with a background of 300, x stays between 960 + 300 = 1260 and
            // 1920. Together with the y limits this fits a picture whose pivot is its bottom right
            // corner.
            position.x = ClampInRange(position.x, size.x + static_cast<float>(engine::Screen::GetWidth() / 2), width);
            position.y = ClampInRange(position.y, 0.0f, height - size.y);
            bgImage->SetWorldPosition(position);
        }
    }
    time += deltaTime;
}

void RightJoystick::OnPointerUp(const JoystickPointer& /*pointer*/) {
    if (joystickKnobImage) {
        joystickKnobImage->SetAnchoredPosition(glm::vec2(0.0f));
        joystickKnobImage->SetColor(engine::Colors::WHITE);
    }
    if (bgImage) {
        // Takes back any shift that DragFor gave the background.
        bgImage->SetAnchoredPosition(bgImageStartPosition);
        bgImage->SetColor(startColor);
    }
    // The next drag has to last through AIM_DELAY again.
    time = 0.0f;
    inputVector = glm::vec3(0.0f);
}

}  // namespace kuvo
