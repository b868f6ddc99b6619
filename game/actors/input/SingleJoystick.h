#pragma once
// The level's movement stick: a press shows the background under the finger (or at its place
// when fixed), a drag turns the pointer's place inside the background into a raw input vector
// and moves the knob, a release clears the input. The player controller applies its own dead
// zone to GetInputDirection().
#include "engine/input/InputEvent.h"
#include "game/actors/input/JoystickBase.h"

#include <memory>

namespace kuvo {

class SingleJoystick final : public JoystickBase {
public:
    SingleJoystick() : JoystickBase(4.0f) {}

    engine::Color knockDownColor = engine::Colors::WHITE;

    // Raised on every press, after the stick has moved to it.
    engine::InputEvent<> OnTouchControllerDown;

    glm::vec2 GetInputDirection() const { return {inputVector.x, inputVector.y}; }
    glm::vec3 GetInputDirNotReset() const { return {inputVectorNotReset.x, inputVectorNotReset.y, 0.0f}; }
    glm::vec2 GetBackgroundStartPosition() const { return bgImageStartPosition; }
    // Input = v and the knob at v, unscaled.
    void SetInputDirection(glm::vec2 v);

    using JoystickBase::OnDrag;
    using JoystickBase::OnPointerDown;
    using JoystickBase::OnPointerUp;
    void OnPointerDown(const JoystickPointer& pointer) override;
    void OnDrag(const JoystickPointer& pointer) override;
    void OnPointerUp(const JoystickPointer& pointer) override;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    glm::vec3 inputVectorNotReset{0.0f};
};

}  // namespace kuvo
