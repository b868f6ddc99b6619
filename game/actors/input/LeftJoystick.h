#pragma once
// A movement stick that stays inside the camera's view: a press highlights it and maps the
// pointer, a drag past the background's edge pulls the background along, clamped to the view.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/ui/PointerEvents.h"
#include "game/actors/input/JoystickImage.h"

#include <array>
#include <memory>

namespace engine {
class Camera;
class Image;
}  // namespace engine

namespace kuvo {

class LeftJoystick : public engine::Component,
                      public engine::IPointerDownHandler,
                      public engine::IDragHandler,
                      public engine::IPointerUpHandler {
public:
    bool joystickStaysInFixedPosition = false;
    bool joystickStaysUnderPointer = false;
    float joystickHandleDistance = 4.0f;
    engine::Color highlightColor = engine::Colors::WHITE;

    void SetImages(std::unique_ptr<JoystickImage> background, std::unique_ptr<JoystickImage> knob);
    void SetImages(engine::Image* background, engine::Image* knob);
    JoystickImage* GetBackgroundImage() const { return bgImage.get(); }
    JoystickImage* GetKnobImage() const { return joystickKnobImage.get(); }

    glm::vec2 GetInputDirection() const { return {inputVector.x, inputVector.y}; }
    glm::vec3 GetInputDirNotReset() const { return {inputVectorNotReset.x, inputVectorNotReset.y, 0.0f}; }
    glm::vec3 GetUnNormalizedInput() const { return unNormalizedInput; }
    // Input = v, the knob at v (unscaled) and white.
    void SetInputDirection(glm::vec2 v);

    void OnPointerDown(const JoystickPointer& pointer);
    void OnDrag(const JoystickPointer& pointer);
    void OnPointerUp(const JoystickPointer& pointer);
    // The canvas's pointer events.
    void OnPointerDown(engine::PointerEventData& e) override { OnPointerDown(JoystickPointer{e.position, e.delta}); }
    void OnDrag(engine::PointerEventData& e) override { OnDrag(JoystickPointer{e.position, e.delta}); }
    void OnPointerUp(engine::PointerEventData& e) override { OnPointerUp(JoystickPointer{e.position, e.delta}); }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    void FollowPointer(const JoystickPointer& pointer);

    std::unique_ptr<JoystickImage> bgImage;
    std::unique_ptr<JoystickImage> joystickKnobImage;
    engine::Handle<engine::Camera> cam;
    glm::vec3 inputVector{0.0f};
    glm::vec3 inputVectorNotReset{0.0f};
    glm::vec3 unNormalizedInput{0.0f};
    std::array<glm::vec3, 4> fourCornersArray{};
    glm::vec2 bgImageStartPosition{0.0f};
    engine::Color startColor = engine::Colors::WHITE;
    glm::vec3 screenMin{0.0f};
    glm::vec3 screenMax{0.0f};
};

}  // namespace kuvo
