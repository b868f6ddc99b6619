/*
 * Builds SDL events by hand so that tests can imitate keys, mouse, touch and controllers without a
 * device. Each helper zeroes the event, sets its type, fills the union member belonging to that
 * type and returns it by value. Nothing is put in SDL's queue, so the caller must deliver the
 * result itself.
 */
#pragma once
// Synthetic SDL events for the input tests.
#include <SDL2/SDL.h>

namespace input_test {

// Only the scancode identifies the key; the keycode, modifiers and repeat count stay zero.
inline SDL_Event Key(SDL_Scancode code, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.scancode = code;
    e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

inline SDL_Event MouseButton(Uint8 button, bool down, int x = 10, int y = 10, Uint32 which = 0) {
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = button;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

inline SDL_Event MouseMotion(int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = SDL_MOUSEMOTION;
    e.motion.which = which;
    e.motion.x = x;
    e.motion.y = y;
    return e;
}

// The caller picks the finger event type; SDL touch coordinates are fractions of the window, not
// pixels.
inline SDL_Event Finger(Uint32 type, float x, float y, Uint32 timestampMs, SDL_FingerID finger = 1) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    e.tfinger.timestamp = timestampMs;
    return e;
}

inline SDL_Event Axis(SDL_JoystickID pad, SDL_GameControllerAxis axis, Sint16 value) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERAXISMOTION;
    e.caxis.which = pad;
    e.caxis.axis = static_cast<Uint8>(axis);
    e.caxis.value = value;
    return e;
}

inline SDL_Event PadButton(SDL_JoystickID pad, SDL_GameControllerButton button, bool down) {
    SDL_Event e{};
    e.type = down ? SDL_CONTROLLERBUTTONDOWN : SDL_CONTROLLERBUTTONUP;
    e.cbutton.which = pad;
    e.cbutton.button = static_cast<Uint8>(button);
    return e;
}

// For a removal SDL puts the instance id in this field, not a device index.
inline SDL_Event PadRemoved(SDL_JoystickID pad) {
    SDL_Event e{};
    e.type = SDL_CONTROLLERDEVICEREMOVED;
    e.cdevice.which = pad;
    return e;
}

}  // namespace input_test
