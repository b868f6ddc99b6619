#pragma once
// What the three on-screen sticks share: the authored behaviour flags, the background and knob
// images, the raw input and the canvas's pointer events, which each kind handles its own way.
#include "engine/core/Component.h"
#include "engine/ui/PointerEvents.h"
#include "game/actors/input/JoystickImage.h"

#include <glm/glm.hpp>

#include <memory>

namespace engine {
class Image;
}  // namespace engine

namespace kuvo {

class JoystickBase : public engine::Component,
                     public engine::IPointerDownHandler,
                     public engine::IDragHandler,
                     public engine::IPointerUpHandler {
public:
    bool joystickStaysInFixedPosition = false;
    bool joystickStaysUnderPointer = false;
    float joystickHandleDistance;                // the knob travels size / this at full deflection

    void SetImages(std::unique_ptr<JoystickImage> background, std::unique_ptr<JoystickImage> knob);
    // The canvas images of the background and the knob.
    void SetImages(engine::Image* background, engine::Image* knob);
    JoystickImage* GetBackgroundImage() const { return bgImage.get(); }
    JoystickImage* GetKnobImage() const { return joystickKnobImage.get(); }
    glm::vec3 GetUnNormalizedInput() const { return unNormalizedInput; }

    virtual void OnPointerDown(const JoystickPointer& pointer) = 0;
    virtual void OnDrag(const JoystickPointer& pointer) = 0;
    virtual void OnPointerUp(const JoystickPointer& pointer) = 0;
    // The canvas's pointer events.
    void OnPointerDown(engine::PointerEventData& e) final { OnPointerDown(JoystickPointer{e.position, e.delta}); }
    void OnDrag(engine::PointerEventData& e) final { OnDrag(JoystickPointer{e.position, e.delta}); }
    void OnPointerUp(engine::PointerEventData& e) final { OnPointerUp(JoystickPointer{e.position, e.delta}); }

protected:
    explicit JoystickBase(float handleDistance) : joystickHandleDistance(handleDistance) {}

    std::unique_ptr<JoystickImage> bgImage;
    std::unique_ptr<JoystickImage> joystickKnobImage;
    glm::vec3 inputVector{0.0f};
    glm::vec3 unNormalizedInput{0.0f};
    glm::vec2 bgImageStartPosition{0.0f};
};

}  // namespace kuvo
