#pragma once
// The aim stick: a press highlights it, a drag maps the pointer as the movement stick does and
// pulls the background along (kept on the right half of the screen) when the pointer runs past
// its edge. Its direction counts only after the drag has lasted AIM_DELAY.
#include "engine/core/Component.h"
#include "engine/input/InputEvent.h"
#include "engine/ui/PointerEvents.h"
#include "game/actors/input/JoystickImage.h"

#include <array>
#include <memory>

namespace engine {
class Image;
}  // namespace engine

namespace kuvo {

class RightJoystick : public engine::Component,
                      public engine::IPointerDownHandler,
                      public engine::IDragHandler,
                      public engine::IPointerUpHandler {
public:
    static constexpr float AIM_DELAY = 0.15f;    // seconds of drag before GetInputDirection answers
    static inline float aim_offset = 0.25f;      // knob travel share at which the stick aims

    bool joystickStaysInFixedPosition = false;
    bool joystickStaysUnderPointer = false;
    float joystickHandleDistance = 3.0f;
    engine::Color highlightColor = engine::Colors::WHITE;

    engine::InputEvent<> Fire;      // never raised
    engine::InputEvent<> TapFire;   // never raised

    void SetImages(std::unique_ptr<JoystickImage> background, std::unique_ptr<JoystickImage> knob);
    void SetImages(engine::Image* background, engine::Image* knob);
    JoystickImage* GetBackgroundImage() const { return bgImage.get(); }
    JoystickImage* GetKnobImage() const { return joystickKnobImage.get(); }

    // Zero until the drag has lasted AIM_DELAY, then the input's direction (unit length).
    glm::vec2 GetInputDirection() const;
    glm::vec3 GetUnNormalizedInput() const { return unNormalizedInput; }
    float GetMaxAimDistance() const { return maxAimDistance; }
    float GetDragTime() const { return time; }
    bool CanAim() const { return CheckVector(); }
    bool CheckVector() const;
    void SetInputVector(const glm::vec3& v);
    void DisableInputVector();

    void OnPointerDown(const JoystickPointer& pointer);
    void OnDrag(const JoystickPointer& pointer);
    // Same as OnDrag with an explicit frame time (tests and the canvas both go through it).
    void DragFor(const JoystickPointer& pointer, float deltaTime);
    void OnPointerUp(const JoystickPointer& pointer);
    // The canvas's pointer events.
    void OnPointerDown(engine::PointerEventData& e) override { OnPointerDown(JoystickPointer{e.position, e.delta}); }
    void OnDrag(engine::PointerEventData& e) override { OnDrag(JoystickPointer{e.position, e.delta}); }
    void OnPointerUp(engine::PointerEventData& e) override { OnPointerUp(JoystickPointer{e.position, e.delta}); }

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::unique_ptr<JoystickImage> bgImage;
    std::unique_ptr<JoystickImage> joystickKnobImage;
    glm::vec3 inputVector{0.0f};
    glm::vec3 unNormalizedInput{0.0f};
    std::array<glm::vec3, 4> fourCornersArray{};
    glm::vec2 bgImageStartPosition{0.0f};
    glm::vec2 canvasRect{0.0f};                  // the parent rectangle's size
    engine::Color startColor = engine::Colors::WHITE;
    float maxAimDistance = 0.0f;
    float time = 0.0f;
};

}  // namespace kuvo
