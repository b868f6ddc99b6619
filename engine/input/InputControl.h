#pragma once
// Controls that bindings name by path ("<Keyboard>/w", "<Gamepad>/leftStick/up",
// "<Touchscreen>/primaryTouch/tap", "*/{Submit}") and the devices that deliver them.
#include <glm/glm.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class InputDeviceKind { None, Keyboard, Mouse, Touchscreen, Gamepad };

// "Keyboard", "Mouse", "Touchscreen", "Gamepad" ("" for None): the device names a callback
// context reports.
const char* InputDeviceName(InputDeviceKind kind);

enum class ControlSource {
    KeyboardKey,        // code: SDL scancode; code2: a second scancode that also counts (shift), or -1
    MouseButton,        // code: SDL_BUTTON_*
    MousePosition, MouseDelta, MouseScroll,
    PointerPosition, PointerDelta, PointerPress,   // the mouse or the touchscreen, whichever moved last
    TouchTap, TouchPosition, TouchPress,            // the primary touch
    GamepadStick,       // code: 0 left, 1 right
    GamepadStickDirection,  // code: stick; code2: 0 up, 1 down, 2 left, 3 right
    GamepadDpad,
    GamepadDpadDirection,   // code2 as above
    GamepadButton,      // code: SDL_GameControllerButton
    GamepadTrigger,     // code: SDL_GameControllerAxis (the two triggers)
    Submit, Cancel,     // any device's submit or cancel control
};

struct BoundControl {
    ControlSource Source = ControlSource::KeyboardKey;
    int Code = -1;
    int Code2 = -1;
};

// What a control reads now: a button or axis in x (0..1 or -1..1), a 2D control in x and y,
// and the device that delivered it.
struct ControlValue {
    glm::vec2 Value{0.0f};
    InputDeviceKind Device = InputDeviceKind::None;
    float Magnitude() const { return glm::length(Value); }
};

// A control as a callback context names it.
struct InputControl {
    InputDeviceKind Device = InputDeviceKind::None;
    std::string Path;
    const char* DeviceName() const { return InputDeviceName(Device); }
};

enum class ControlPathStatus {
    Ok,
    UnsupportedDevice,   // a well-formed path of a device this platform has not (XR, pen, joystick)
    Unknown,             // a device we have, but no such control
};

struct ControlPathResult {
    ControlPathStatus Status = ControlPathStatus::Unknown;
    BoundControl Control;
    std::string Device;   // the device layout the path names ("Keyboard", "XRController", "*")
};

ControlPathResult ResolveControlPath(std::string_view path);

}  // namespace engine
