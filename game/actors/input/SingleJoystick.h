#pragma once
// The level's movement stick: a press shows the background under the finger (or at its place
// when fixed), a drag turns the pointer's place inside the background into a raw input vector
// and moves the knob, a release clears the input. The player controller applies its own dead
// zone to GetInputDirection().
#include "engine/core/Component.h"
#include "engine/input/InputEvent.h"
#include "engine/ui/PointerEvents.h"
#include "game/actors/input/JoystickImage.h"

#include <memory>

namespace engine {
class Image;
}  // namespace engine

namespace kuvo {

class SingleJoystick : public engine::Component,
                       public engine::IPointerDownHandler,
                       public engine::IDragHandler,
                       public engine::IPointerUpHandler {
public:
    bool joystickStaysInFixedPosition = false;
    bool joystickStaysUnderPointer = false;      // not used by this kind
    float joystickHandleDistance = 4.0f;         // the knob travels size / this at full deflection
    engine::Color knockDownColor = engine::Colors::WHITE;

    // Raised on every press, after the stick has moved to it.
    engine::InputEvent<> OnTouchControllerDown;

    void SetImages(std::unique_ptr<JoystickImage> background, std::unique_ptr<JoystickImage> knob);
    // The canvas images of the background and the knob.
    void SetImages(engine::Image* background, engine::Image* knob);
    JoystickImage* GetBackgroundImage() const { return bgImage.get(); }
    JoystickImage* GetKnobImage() const { return joystickKnobImage.get(); }

    glm::vec2 GetInputDirection() const { return {inputVector.x, inputVector.y}; }
    glm::vec3 GetInputDirNotReset() const { return {inputVectorNotReset.x, inputVectorNotReset.y, 0.0f}; }
    glm::vec3 GetUnNormalizedInput() const { return unNormalizedInput; }
    glm::vec2 GetBackgroundStartPosition() const { return bgImageStartPosition; }
    // Input = v and the knob at v, unscaled.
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
    std::unique_ptr<JoystickImage> bgImage;
    std::unique_ptr<JoystickImage> joystickKnobImage;
    glm::vec3 inputVector{0.0f};
    glm::vec3 inputVectorNotReset{0.0f};
    glm::vec3 unNormalizedInput{0.0f};
    glm::vec2 bgImageStartPosition{0.0f};
};

}  // namespace kuvo
