#pragma once
// The aim stick: a press highlights it, a drag maps the pointer as the movement stick does and
// pulls the background along (kept on the right half of the screen) when the pointer runs past
// its edge. Its direction counts only after the drag has lasted AIM_DELAY.
#include "engine/input/InputEvent.h"
#include "game/actors/input/JoystickBase.h"

#include <array>
#include <memory>

namespace kuvo {

class RightJoystick final : public JoystickBase {
public:
    RightJoystick() : JoystickBase(3.0f) {}

    static constexpr float AIM_DELAY = 0.15f;    // seconds of drag before GetInputDirection answers
    static inline float aim_offset = 0.25f;      // knob travel share at which the stick aims

    engine::Color highlightColor = engine::Colors::WHITE;

    engine::InputEvent<> Fire;      // never raised
    engine::InputEvent<> TapFire;   // never raised

    // Zero until the drag has lasted AIM_DELAY, then the input's direction (unit length).
    glm::vec2 GetInputDirection() const;
    float GetMaxAimDistance() const { return maxAimDistance; }
    float GetDragTime() const { return time; }
    bool CanAim() const { return CheckVector(); }
    bool CheckVector() const;
    void SetInputVector(const glm::vec3& v);
    void DisableInputVector();

    using JoystickBase::OnDrag;
    using JoystickBase::OnPointerDown;
    using JoystickBase::OnPointerUp;
    void OnPointerDown(const JoystickPointer& pointer) override;
    void OnDrag(const JoystickPointer& pointer) override;
    // Same as OnDrag with an explicit frame time (tests and the canvas both go through it).
    void DragFor(const JoystickPointer& pointer, float deltaTime);
    void OnPointerUp(const JoystickPointer& pointer) override;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::array<glm::vec3, 4> fourCornersArray{};
    glm::vec2 canvasRect{0.0f};                  // the parent rectangle's size
    engine::Color startColor = engine::Colors::WHITE;
    float maxAimDistance = 0.0f;
    float time = 0.0f;
};

}  // namespace kuvo
