/*
 * Gives a stick its background and knob, either as finished JoystickImage objects it takes
 * ownership of or as canvas images it wraps first; a null argument clears that image.
 */
#include "game/actors/input/JoystickBase.h"

#include "game/actors/input/CanvasJoystickImage.h"

namespace kuvo {

void JoystickBase::SetImages(std::unique_ptr<JoystickImage> background, std::unique_ptr<JoystickImage> knob) {
    bgImage = std::move(background);
    joystickKnobImage = std::move(knob);
}

void JoystickBase::SetImages(engine::Image* background, engine::Image* knob) {
    SetImages(background != nullptr ? std::make_unique<CanvasJoystickImage>(background) : nullptr,
              knob != nullptr ? std::make_unique<CanvasJoystickImage>(knob) : nullptr);
}

}  // namespace kuvo
