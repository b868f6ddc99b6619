/*
 * Turns a control path such as "<Gamepad>/leftStick/up" into a source and up to two codes that the
 * device state can be read with. ResolveControlPath cuts the path at its first slash, checks the
 * device part and hands the rest to the lookup for that device. A lookup gives nullopt for a name
 * it doesn't know, which leaves the result's status at Unknown. Names are compared with their
 * case, and no state is kept: the lookups read only constant tables.
 */
#include "engine/input/InputControl.h"

#include <SDL2/SDL.h>

#include <array>
#include <cctype>
#include <utility>

namespace engine {

namespace {

// One named key. Code2 is set only for names that either of two keys satisfies, such as "shift";
// SDL_SCANCODE_UNKNOWN there means a single key, which KeyboardControl turns into -1.
struct KeyName {
    std::string_view Name;
    SDL_Scancode Code;
    SDL_Scancode Code2 = SDL_SCANCODE_UNKNOWN;
};

// Keyboard controls are physical keys, named as on a US layout.
constexpr std::array KEY_NAMES = {
    KeyName{"space", SDL_SCANCODE_SPACE}, KeyName{"enter", SDL_SCANCODE_RETURN},
    KeyName{"numpadEnter", SDL_SCANCODE_KP_ENTER}, KeyName{"escape", SDL_SCANCODE_ESCAPE},
    KeyName{"tab", SDL_SCANCODE_TAB}, KeyName{"backspace", SDL_SCANCODE_BACKSPACE},
    KeyName{"upArrow", SDL_SCANCODE_UP}, KeyName{"downArrow", SDL_SCANCODE_DOWN},
    KeyName{"leftArrow", SDL_SCANCODE_LEFT}, KeyName{"rightArrow", SDL_SCANCODE_RIGHT},
    KeyName{"leftShift", SDL_SCANCODE_LSHIFT}, KeyName{"rightShift", SDL_SCANCODE_RSHIFT},
    KeyName{"shift", SDL_SCANCODE_LSHIFT, SDL_SCANCODE_RSHIFT},
    KeyName{"leftCtrl", SDL_SCANCODE_LCTRL}, KeyName{"rightCtrl", SDL_SCANCODE_RCTRL},
    KeyName{"ctrl", SDL_SCANCODE_LCTRL, SDL_SCANCODE_RCTRL},
    KeyName{"leftAlt", SDL_SCANCODE_LALT}, KeyName{"rightAlt", SDL_SCANCODE_RALT},
    KeyName{"alt", SDL_SCANCODE_LALT, SDL_SCANCODE_RALT},
    KeyName{"delete", SDL_SCANCODE_DELETE}, KeyName{"insert", SDL_SCANCODE_INSERT},
    KeyName{"home", SDL_SCANCODE_HOME}, KeyName{"end", SDL_SCANCODE_END},
    KeyName{"pageUp", SDL_SCANCODE_PAGEUP}, KeyName{"pageDown", SDL_SCANCODE_PAGEDOWN},
    KeyName{"minus", SDL_SCANCODE_MINUS}, KeyName{"equals", SDL_SCANCODE_EQUALS},
    KeyName{"comma", SDL_SCANCODE_COMMA}, KeyName{"period", SDL_SCANCODE_PERIOD},
    KeyName{"slash", SDL_SCANCODE_SLASH}, KeyName{"backslash", SDL_SCANCODE_BACKSLASH},
    KeyName{"semicolon", SDL_SCANCODE_SEMICOLON}, KeyName{"quote", SDL_SCANCODE_APOSTROPHE},
    KeyName{"leftBracket", SDL_SCANCODE_LEFTBRACKET}, KeyName{"rightBracket", SDL_SCANCODE_RIGHTBRACKET},
    KeyName{"backquote", SDL_SCANCODE_GRAVE},
};

// Code is a plain int so that controller buttons and mouse buttons, which SDL numbers separately,
// can share this record and FindButton.
struct ButtonName {
    std::string_view Name;
    int Code;
};

constexpr std::array GAMEPAD_BUTTONS = {
    ButtonName{"buttonSouth", SDL_CONTROLLER_BUTTON_A}, ButtonName{"buttonEast", SDL_CONTROLLER_BUTTON_B},
    ButtonName{"buttonWest", SDL_CONTROLLER_BUTTON_X}, ButtonName{"buttonNorth", SDL_CONTROLLER_BUTTON_Y},
    ButtonName{"leftShoulder", SDL_CONTROLLER_BUTTON_LEFTSHOULDER},
    ButtonName{"rightShoulder", SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
    ButtonName{"start", SDL_CONTROLLER_BUTTON_START}, ButtonName{"select", SDL_CONTROLLER_BUTTON_BACK},
    ButtonName{"leftStickPress", SDL_CONTROLLER_BUTTON_LEFTSTICK},
    ButtonName{"rightStickPress", SDL_CONTROLLER_BUTTON_RIGHTSTICK},
};

// The codes are SDL's button numbers, not masks; the device state shifts a bit by them.
constexpr std::array MOUSE_BUTTONS = {
    ButtonName{"leftButton", SDL_BUTTON_LEFT}, ButtonName{"rightButton", SDL_BUTTON_RIGHT},
    ButtonName{"middleButton", SDL_BUTTON_MIDDLE}, ButtonName{"backButton", SDL_BUTTON_X1},
    ButtonName{"forwardButton", SDL_BUTTON_X2},
};

// The order is a contract: the index goes into BoundControl::Code2 and is read back as 0 up, 1
// down, 2 left, 3 right. Reordering the names would turn the bindings around.
constexpr std::array<std::string_view, 4> DIRECTIONS = {"up", "down", "left", "right"};

// Gives -1 for a name that is no direction, which the callers take as an unknown control.
int DirectionIndex(std::string_view name) {
    for (size_t i = 0; i < DIRECTIONS.size(); ++i) {
        if (DIRECTIONS[i] == name) return static_cast<int>(i);
    }
    return -1;
}

// Tries single letters and digits, then function keys, then the table. A name that fails an
// earlier step still reaches the table, so nullopt means that none of the three knew it.
std::optional<BoundControl> KeyboardControl(std::string_view name) {
    if (name.size() == 1) {
        const char c = name[0];
        // SDL numbers the letter keys in alphabetical order, so "w" is SDL_SCANCODE_A + 22.
        if (c >= 'a' && c <= 'z') return BoundControl{ControlSource::KeyboardKey, SDL_SCANCODE_A + (c - 'a'), -1};
        // SDL's digit row runs from 1 to 9 with 0 after the 9, so "0" can't be computed from the
        // same base and has its own case.
        if (c >= '1' && c <= '9') return BoundControl{ControlSource::KeyboardKey, SDL_SCANCODE_1 + (c - '1'), -1};
        if (c == '0') return BoundControl{ControlSource::KeyboardKey, SDL_SCANCODE_0, -1};
    }
    // The digit check keeps other names that start with f out of the number parsing.
    if (name.size() >= 2 && name[0] == 'f' && std::isdigit(static_cast<unsigned char>(name[1]))) {
        const int number = std::atoi(std::string(name.substr(1)).c_str());
        // F1 to F12 are consecutive scancodes: "f12" becomes SDL_SCANCODE_F1 + 11. F13 and up
        // don't follow directly in SDL's numbering, so the range must not simply be widened.
        if (number >= 1 && number <= 12) return BoundControl{ControlSource::KeyboardKey, SDL_SCANCODE_F1 + number - 1, -1};
    }
    for (const KeyName& key : KEY_NAMES) {
        if (key.Name == name) {
            // -1 is how BoundControl says "no second key"; the keyboard reading skips codes that
            // aren't positive.
            const int second = key.Code2 == SDL_SCANCODE_UNKNOWN ? -1 : static_cast<int>(key.Code2);
            return BoundControl{ControlSource::KeyboardKey, static_cast<int>(key.Code), second};
        }
    }
    return std::nullopt;
}

// A template over the size, because the two button tables have different lengths.
template <size_t N>
std::optional<int> FindButton(const std::array<ButtonName, N>& names, std::string_view name) {
    for (const ButtonName& button : names) {
        if (button.Name == name) return button.Code;
    }
    return std::nullopt;
}

// Position, delta and scroll need no code, so theirs stays -1; only a button carries its number.
std::optional<BoundControl> MouseControl(std::string_view name) {
    if (name == "position") return BoundControl{ControlSource::MousePosition};
    if (name == "delta") return BoundControl{ControlSource::MouseDelta};
    if (name == "scroll") return BoundControl{ControlSource::MouseScroll};
    if (auto button = FindButton(MOUSE_BUTTONS, name)) return BoundControl{ControlSource::MouseButton, *button};
    return std::nullopt;
}

// Only the name is settled here. Whether the mouse or the touchscreen answers is decided at each
// reading, by the device that last acted as the pointer.
std::optional<BoundControl> PointerControl(std::string_view name) {
    if (name == "position") return BoundControl{ControlSource::PointerPosition};
    if (name == "delta") return BoundControl{ControlSource::PointerDelta};
    if (name == "press") return BoundControl{ControlSource::PointerPress};
    return std::nullopt;
}

std::optional<BoundControl> TouchControl(std::string_view name) {
    // "primaryTouch/..." and "touch*/..." both read the primary touch: the game never steers
    // with two fingers through actions.
    const size_t slash = name.find('/');
    // Without a touch in front, only "position" and "press" are known; a tap has to be written
    // with one, as in "primaryTouch/tap".
    if (slash == std::string_view::npos) {
        if (name == "position") return BoundControl{ControlSource::TouchPosition};
        if (name == "press") return BoundControl{ControlSource::TouchPress};
        return std::nullopt;
    }
    const std::string_view touch = name.substr(0, slash);
    const std::string_view control = name.substr(slash + 1);
    // The size is tested before touch[5] is read, so a bare "touch" is turned down without reading
    // past its end. "touch0" and "touch3" pass, and their number is then dropped.
    const bool isTouch = touch == "primaryTouch" || touch == "touch*" ||
                         (touch.starts_with("touch") && touch.size() > 5 &&
                          std::isdigit(static_cast<unsigned char>(touch[5])));
    if (!isTouch) return std::nullopt;
    if (control == "tap") return BoundControl{ControlSource::TouchTap};
    if (control == "position") return BoundControl{ControlSource::TouchPosition};
    if (control == "press") return BoundControl{ControlSource::TouchPress};
    return std::nullopt;
}

// Splits the name once more: "leftStick/up" gives the head "leftStick" and the tail "up", and so
// stick 0 with direction 0. A name without a slash is all head, since substr cuts npos to the
// length.
std::optional<BoundControl> GamepadControl(std::string_view name) {
    const size_t slash = name.find('/');
    const std::string_view head = name.substr(0, slash);
    const std::string_view tail = slash == std::string_view::npos ? std::string_view{} : name.substr(slash + 1);
    if (head == "leftStick" || head == "rightStick") {
        const int stick = head == "leftStick" ? 0 : 1;
        // A stick without a direction is a 2D control; with one it becomes a single value along
        // that direction.
        if (tail.empty()) return BoundControl{ControlSource::GamepadStick, stick};
        const int direction = DirectionIndex(tail);
        if (direction >= 0) return BoundControl{ControlSource::GamepadStickDirection, stick, direction};
        return std::nullopt;
    }
    if (head == "dpad") {
        if (tail.empty()) return BoundControl{ControlSource::GamepadDpad};
        const int direction = DirectionIndex(tail);
        // The d-pad has no number to tell it from another, so Code stays -1 and the direction sits
        // in Code2, the same field as for sticks.
        if (direction >= 0) return BoundControl{ControlSource::GamepadDpadDirection, -1, direction};
        return std::nullopt;
    }
    // Triggers and buttons have no parts, so "buttonSouth/up" is unknown instead of being read as
    // the button.
    if (!tail.empty()) return std::nullopt;
    if (head == "leftTrigger") return BoundControl{ControlSource::GamepadTrigger, SDL_CONTROLLER_AXIS_TRIGGERLEFT};
    if (head == "rightTrigger") return BoundControl{ControlSource::GamepadTrigger, SDL_CONTROLLER_AXIS_TRIGGERRIGHT};
    if (auto button = FindButton(GAMEPAD_BUTTONS, head)) return BoundControl{ControlSource::GamepadButton, *button};
    return std::nullopt;
}

}  // namespace

// The names are string literals, so the pointer stays valid and nobody frees it. None, or a value
// outside the enum, gets the empty string.
const char* InputDeviceName(InputDeviceKind kind) {
    switch (kind) {
        case InputDeviceKind::Keyboard: return "Keyboard";
        case InputDeviceKind::Mouse: return "Mouse";
        case InputDeviceKind::Touchscreen: return "Touchscreen";
        case InputDeviceKind::Gamepad: return "Gamepad";
        case InputDeviceKind::None: break;
    }
    return "";
}

// The result starts as Unknown, so each early return that sets no status reports that. Its Device
// may still be filled in, which lets a caller name the device of a control that wasn't found.
ControlPathResult ResolveControlPath(std::string_view path) {
    ControlPathResult result;
    const size_t slash = path.find('/');
    // A path needs a slash and something after it. A composite's kind such as "2DVector" has no
    // slash and comes back Unknown with an empty Device.
    if (slash == std::string_view::npos || slash + 1 >= path.size()) return result;
    std::string_view device = path.substr(0, slash);
    const std::string_view control = path.substr(slash + 1);
    if (device == "*") {
        result.Device = "*";
        if (control == "{Submit}") result.Control = {ControlSource::Submit};
        else if (control == "{Cancel}") result.Control = {ControlSource::Cancel};
        else return result;
        result.Status = ControlPathStatus::Ok;
        return result;
    }
    // Three characters are the two brackets and at least one letter between them, so "<>" is
    // refused and the stripped name is never empty.
    if (device.size() < 3 || device.front() != '<' || device.back() != '>') return result;
    device = device.substr(1, device.size() - 2);
    result.Device = std::string(device);

    std::optional<BoundControl> bound;
    if (device == "Keyboard") bound = KeyboardControl(control);
    else if (device == "Mouse") bound = MouseControl(control);
    else if (device == "Pointer") bound = PointerControl(control);
    else if (device == "Touchscreen") bound = TouchControl(control);
    else if (device == "Gamepad") bound = GamepadControl(control);
    else {
        // The control's name isn't looked at for such a device, so "<Pen>/tip" and a misspelt pen
        // control get the same status.
        result.Status = ControlPathStatus::UnsupportedDevice;
        return result;
    }
    if (!bound) return result;
    result.Status = ControlPathStatus::Ok;
    result.Control = *bound;
    return result;
}

}  // namespace engine
