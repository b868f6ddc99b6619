#pragma once
// A movement stick that stays inside the camera's view: a press highlights it and maps the
// pointer, a drag past the background's edge pulls the background along, clamped to the view.
#include "engine/core/Object.h"
#include "game/actors/input/JoystickBase.h"

#include <array>
#include <memory>

namespace engine {
class Camera;
}  // namespace engine

namespace kuvo {

class LeftJoystick final : public JoystickBase {
public:
    LeftJoystick() : JoystickBase(4.0f) {}

    engine::Color highlightColor = engine::Colors::WHITE;

    glm::vec2 GetInputDirection() const { return {inputVector.x, inputVector.y}; }
    glm::vec3 GetInputDirNotReset() const { return {inputVectorNotReset.x, inputVectorNotReset.y, 0.0f}; }
    // Input = v, the knob at v (unscaled) and white.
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
    void FollowPointer(const JoystickPointer& pointer);

    engine::Handle<engine::Camera> cam;
    glm::vec3 inputVectorNotReset{0.0f};
    std::array<glm::vec3, 4> fourCornersArray{};
    engine::Color startColor = engine::Colors::WHITE;
    glm::vec3 screenMin{0.0f};
    glm::vec3 screenMax{0.0f};
};

}  // namespace kuvo
