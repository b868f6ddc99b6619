/*
 * Keeps the present state of keyboard, mouse, touchscreen and game controllers from SDL events,
 * and answers what a bound control reads from it. HandleEvent passes each event to its device's
 * handler and tells whether the event counted; Read picks a device's reader and changes nothing.
 * Positions are pixels from the bottom-left. Movement and scrolling add up until BeginFrame clears
 * them, and a tap lasts until EndPulses, so controls must be read after the events and before
 * those calls.
 */
#include "engine/input/InputDevices.h"

#include "engine/core/Debug.h"
#include "engine/render/Screen.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A Sint16 reaches down to -32768, and dividing that by 32767 gives slightly less than -1; the
// clamp brings it back into range.
float AxisToUnit(Sint16 raw) {
    return std::clamp(static_cast<float>(raw) / 32767.0f, -1.0f, 1.0f);
}

bool IsTrigger(int axis) {
    return axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
}

// The part of a 2D value that points in one direction, numbered as in BoundControl::Code2. For
// (-0.6, 0.8), up gives 0.8 and left 0.6, while down and right give 0 and not a negative value.
float DirectionPart(glm::vec2 v, int direction) {
    switch (direction) {
        case 0: return std::max(0.0f, v.y);
        case 1: return std::max(0.0f, -v.y);
        case 2: return std::max(0.0f, -v.x);
        case 3: return std::max(0.0f, v.x);
        default: return 0.0f;
    }
}

// A button is 1 or 0 in x with y at 0, so its Magnitude is the same 1 or 0 and it can be compared
// with sticks and triggers.
ControlValue Button(bool pressed, InputDeviceKind device) {
    return {{pressed ? 1.0f : 0.0f, 0.0f}, device};
}

// On a tie the first argument wins; ReadUsage relies on this order to prefer the keyboard.
ControlValue Stronger(const ControlValue& a, const ControlValue& b) {
    return b.Magnitude() > a.Magnitude() ? b : a;
}

}  // namespace

// Returns true when the event was taken into the state, false when it was ignored or brought
// nothing new.
bool InputDevices::HandleEvent(const SDL_Event& event) {
    switch (event.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            const SDL_Scancode code = event.key.keysym.scancode;
            // The scancode is used as an index into keys, so one outside the table must be stopped
            // here.
            if (code <= SDL_SCANCODE_UNKNOWN || code >= SDL_NUM_SCANCODES) return false;
            const bool down = event.type == SDL_KEYDOWN;
            keyboardSeen = true;
            // This also drops the late key-up of a key that a loss of focus has already released.
            if (keys.test(code) == down) return false;   // key repeat
            keys.set(code, down);
            return true;
        }
        case SDL_MOUSEMOTION:
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
        case SDL_MOUSEWHEEL:
            return HandleMouse(event);
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            return HandleTouch(event);
        case SDL_CONTROLLERDEVICEADDED:
        case SDL_CONTROLLERDEVICEREMOVED:
        case SDL_CONTROLLERAXISMOTION:
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            return HandleController(event);
        case SDL_WINDOWEVENT:
            // A window that loses focus never sees the key-ups of the keys held at the time.
            if (event.window.event == SDL_WINDOWEVENT_FOCUS_LOST && (keys.any() || mouseButtons != 0)) {
                keys.reset();
                mouseButtons = 0;
                return true;
            }
            return false;
        default:
            return false;
    }
}

bool InputDevices::HandleMouse(const SDL_Event& event) {
    // SDL also reports every touch as a mouse; the touchscreen already counted it.
    switch (event.type) {
        case SDL_MOUSEMOTION: {
            // Must come before any state is touched, or a finger would also move the mouse and
            // take lastPointer away from the touchscreen.
            if (event.motion.which == SDL_TOUCH_MOUSEID) return false;
            const glm::vec2 position = WindowToScreen(event.motion.windowID, static_cast<float>(event.motion.x),
                                                      static_cast<float>(event.motion.y));
            // Adds up, because several motions can arrive in one frame: from (100, 50), reports of
            // (110, 50) and (115, 40) leave a delta of (15, -10). It has to run before
            // mousePosition is overwritten.
            mouseDelta += position - mousePosition;
            if (!mouseSeen) mouseDelta = glm::vec2(0.0f);   // the first report is a position, not a move
            mousePosition = position;
            mouseSeen = true;
            lastPointer = InputDeviceKind::Mouse;
            return true;
        }
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP: {
            if (event.button.which == SDL_TOUCH_MOUSEID) return false;
            // Each button takes the bit of its number in a 32-bit word, so 31 is the highest that
            // can be shifted; SDL numbers its buttons from 1. The left button, 1, is the value 2.
            if (event.button.button == 0 || event.button.button > 31) return false;
            mousePosition = WindowToScreen(event.button.windowID, static_cast<float>(event.button.x),
                                           static_cast<float>(event.button.y));
            const uint32_t bit = 1u << event.button.button;
            if (event.type == SDL_MOUSEBUTTONDOWN) mouseButtons |= bit;
            else mouseButtons &= ~bit;
            mouseSeen = true;
            lastPointer = InputDeviceKind::Mouse;
            return true;
        }
        case SDL_MOUSEWHEEL: {
            if (event.wheel.which == SDL_TOUCH_MOUSEID) return false;
            // SDL marks a wheel whose values are reversed, as with natural scrolling; the factor
            // -1 turns them back, so one turn of the wheel has the same sign under either setting.
            const float flip = event.wheel.direction == SDL_MOUSEWHEEL_FLIPPED ? -1.0f : 1.0f;
            mouseScroll += glm::vec2(static_cast<float>(event.wheel.x), static_cast<float>(event.wheel.y)) * flip;
            mouseSeen = true;
            // lastPointer is left alone: scrolling is no pointer control, so it shouldn't move
            // pointer readings from the touchscreen to the mouse.
            return true;
        }
        default:
            return false;
    }
}

// Follows one finger, the first to go down while none is followed. When it lifts, a finger still
// on the glass doesn't take its place; the next one to go down does. Ignored fingers still mark
// the touchscreen as seen and as the last pointer.
bool InputDevices::HandleTouch(const SDL_Event& event) {
    const SDL_TouchFingerEvent& finger = event.tfinger;
    const glm::vec2 position = TouchToScreen(finger.x, finger.y);
    touchSeen = true;
    lastPointer = InputDeviceKind::Touchscreen;
    switch (event.type) {
        case SDL_FINGERDOWN:
            if (touchDown) return false;   // a second finger is not the primary touch
            touchDown = true;
            primaryFinger = finger.fingerId;
            // Setting the position without adding to touchDelta keeps the jump from the last touch
            // to this one from counting as movement. touchStart stays fixed until the next touch,
            // for the tap test.
            touchPosition = touchStart = position;
            touchStartTime = finger.timestamp;
            return true;
        case SDL_FINGERMOTION:
            if (!touchDown || finger.fingerId != primaryFinger) return false;
            touchDelta += position - touchPosition;
            touchPosition = position;
            return true;
        case SDL_FINGERUP: {
            if (!touchDown || finger.fingerId != primaryFinger) return false;
            touchDown = false;
            touchPosition = position;
            // SDL's timestamps are milliseconds, so 150 ms become 0.15 and TAP_TIME is compared in
            // seconds.
            const float held = static_cast<float>(finger.timestamp - touchStartTime) / 1000.0f;
            // A tap is known only when the finger lifts. Its distance is measured from start to
            // end in screen pixels, not along the way between. The plain assignment means that a
            // long press also clears a tap that is still pending.
            tapPulse = held <= TAP_TIME && glm::length(position - touchStart) <= TAP_RADIUS;
            return true;
        }
        default:
            return false;
    }
}

bool InputDevices::HandleController(const SDL_Event& event) {
    switch (event.type) {
        case SDL_CONTROLLERDEVICEADDED: {
            // `which` is a device index here; the other controller events carry instance ids.
            SDL_GameController* controller = SDL_GameControllerOpen(event.cdevice.which);
            // SDL gives null when it can't open the device; nothing has been stored yet, so the
            // event is simply dropped.
            if (controller == nullptr) {
                Debug::LogWarningFormat("Input: can't open game controller {}: {}", event.cdevice.which, SDL_GetError());
                return false;
            }
            const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(controller));
            // SDL counts how often a controller is opened and hands out the same one again, so the
            // close gives back only this extra opening and the stored handle stays valid.
            if (gamepads.contains(id)) {
                SDL_GameControllerClose(controller);   // already open: the start-up scan reports it too
                return false;
            }
            Debug::LogFormat("Input: game controller connected: {}", SDL_GameControllerName(controller) ? SDL_GameControllerName(controller) : "unnamed");
            // From here the gamepads map holds the handle, and RemoveGamepad or Reset closes it.
            AddGamepad(id, controller);
            return true;
        }
        case SDL_CONTROLLERDEVICEREMOVED: {
            // A controller that failed to open has no entry, and its removal is ignored.
            if (!gamepads.contains(event.cdevice.which)) return false;
            RemoveGamepad(event.cdevice.which);
            return true;
        }
        case SDL_CONTROLLERAXISMOTION: {
            auto it = gamepads.find(event.caxis.which);
            // Events of a controller that isn't open are ignored, and the axis is checked because
            // it indexes Axes.
            if (it == gamepads.end() || event.caxis.axis >= SDL_CONTROLLER_AXIS_MAX) return false;
            float value = AxisToUnit(event.caxis.value);
            // A trigger only goes one way, so its range is held to 0..1 while sticks keep -1..1.
            // Stick values are stored without a dead zone; StickValue applies it at reading.
            if (IsTrigger(event.caxis.axis)) value = std::max(0.0f, value);
            it->second.Axes[event.caxis.axis] = value;
            return true;
        }
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP: {
            auto it = gamepads.find(event.cbutton.which);
            if (it == gamepads.end() || event.cbutton.button >= SDL_CONTROLLER_BUTTON_MAX) return false;
            it->second.Buttons.set(event.cbutton.button, event.type == SDL_CONTROLLERBUTTONDOWN);
            return true;
        }
        default:
            return false;
    }
}

// The result tells whether there was movement to clear, so the caller can know that delta and
// scroll controls have just dropped to zero. Held buttons and positions carry over to the next
// frame.
bool InputDevices::BeginFrame() {
    const bool changed = mouseDelta != glm::vec2(0.0f) || mouseScroll != glm::vec2(0.0f) ||
                         touchDelta != glm::vec2(0.0f);
    mouseDelta = mouseScroll = touchDelta = glm::vec2(0.0f);
    return changed;
}

// A tap has no release event of its own: it reads 1 from the finger's lift until this call ends
// it. True means that there was one to end.
bool InputDevices::EndPulses() {
    const bool changed = tapPulse;
    tapPulse = false;
    return changed;
}

// An entry already under this id would be replaced without its handle being closed, which is why
// HandleController looks for one first. The controller may be null; the closing code allows for
// it.
void InputDevices::AddGamepad(SDL_JoystickID instanceId, SDL_GameController* controller) {
    Gamepad pad;
    pad.Controller = controller;
    gamepads[instanceId] = pad;
}

void InputDevices::RemoveGamepad(SDL_JoystickID instanceId) {
    auto it = gamepads.find(instanceId);
    if (it == gamepads.end()) return;
    // The handle has to be closed before the entry goes, since the entry is where it is kept.
    if (it->second.Controller != nullptr) SDL_GameControllerClose(it->second.Controller);
    gamepads.erase(it);
    Debug::Log("Input: game controller disconnected");
}

void InputDevices::Reset() {
    // The handles are closed first because assigning a fresh object only drops the map's pointers
    // and would leave the controllers open in SDL.
    for (auto& [id, pad] : gamepads) {
        if (pad.Controller != nullptr) SDL_GameControllerClose(pad.Controller);
    }
    *this = InputDevices();
}

// Keyboard, mouse and touchscreen count once they have sent an event, and unplugging them isn't
// noticed. Controllers count only while one is connected.
bool InputDevices::Has(InputDeviceKind kind) const {
    switch (kind) {
        case InputDeviceKind::Keyboard: return keyboardSeen;
        case InputDeviceKind::Mouse: return mouseSeen;
        case InputDeviceKind::Touchscreen: return touchSeen;
        case InputDeviceKind::Gamepad: return !gamepads.empty();
        case InputDeviceKind::None: break;
    }
    return false;
}

glm::vec2 InputDevices::GetPointerPosition() const {
    return lastPointer == InputDeviceKind::Touchscreen ? touchPosition : mousePosition;
}

glm::vec2 InputDevices::WindowToScreen(Uint32 windowId, float x, float y) const {
    // SDL reports window points from the top-left; the game wants drawable pixels from the
    // bottom-left. Without a window (tests) a point is a pixel.
    glm::vec2 scale(1.0f);
    // Asking SDL for a window makes sense only with video running; if it isn't, or the id names no
    // window, the scale stays 1.
    if (SDL_WasInit(SDL_INIT_VIDEO) != 0) {
        if (SDL_Window* window = SDL_GetWindowFromID(windowId)) {
            int w = 0, h = 0, dw = 0, dh = 0;
            SDL_GetWindowSize(window, &w, &h);
            SDL_GL_GetDrawableSize(window, &dw, &dh);
            // A size of zero would divide by zero or squash each point to the edge, so such a
            // window also keeps the scale of 1.
            if (w > 0 && h > 0 && dw > 0 && dh > 0) {
                scale = {static_cast<float>(dw) / static_cast<float>(w), static_cast<float>(dh) / static_cast<float>(h)};
            }
        }
    }
    // On a high-density display an 800x600 window may have 1600x1200 pixels: with a screen height
    // of 1200, the point (100, 50) becomes (200, 1100).
    return {x * scale.x, static_cast<float>(Screen::GetHeight()) - y * scale.y};
}

// SDL gives finger positions as fractions of the window from the top-left. On an 800x600 screen,
// (0.25, 0.25) becomes (200, 450); the clamp keeps a finger at the very edge on the screen.
glm::vec2 InputDevices::TouchToScreen(float x, float y) const {
    const float width = static_cast<float>(Screen::GetWidth());
    const float height = static_cast<float>(Screen::GetHeight());
    return {std::clamp(x, 0.0f, 1.0f) * width, (1.0f - std::clamp(y, 0.0f, 1.0f)) * height};
}

// Groups the sources by the device that can answer them. A value outside the enum falls out of the
// switch and reads as zero from no device.
ControlValue InputDevices::Read(const BoundControl& control) const {
    switch (control.Source) {
        case ControlSource::KeyboardKey:
            return ReadKeyboard(control);
        case ControlSource::MouseButton:
        case ControlSource::MousePosition:
        case ControlSource::MouseDelta:
        case ControlSource::MouseScroll:
            return ReadMouse(control);
        case ControlSource::PointerPosition:
        case ControlSource::PointerDelta:
        case ControlSource::PointerPress:
            return ReadPointer(control);
        case ControlSource::TouchTap:
        case ControlSource::TouchPosition:
        case ControlSource::TouchPress:
            return ReadTouch(control);
        case ControlSource::GamepadStick:
        case ControlSource::GamepadStickDirection:
        case ControlSource::GamepadDpad:
        case ControlSource::GamepadDpadDirection:
        case ControlSource::GamepadButton:
        case ControlSource::GamepadTrigger:
            return ReadGamepad(control);
        case ControlSource::Submit:
        case ControlSource::Cancel:
            return ReadUsage(control);
    }
    return {};
}

ControlValue InputDevices::ReadKeyboard(const BoundControl& control) const {
    // Codes of 0 (SDL's unknown key) and -1 (no second key) count as not held and never reach the
    // table. Either code is enough, so "shift" reads 1 with the left or the right key down.
    const auto held = [this](int code) { return code > 0 && code < SDL_NUM_SCANCODES && keys.test(static_cast<size_t>(code)); };
    return Button(held(control.Code) || held(control.Code2), InputDeviceKind::Keyboard);
}

ControlValue InputDevices::ReadMouse(const BoundControl& control) const {
    switch (control.Source) {
        case ControlSource::MouseButton:
            // The range is tested first, so an unset code of -1 is never used as a shift.
            return Button(control.Code > 0 && control.Code < 32 && (mouseButtons & (1u << control.Code)) != 0,
                          InputDeviceKind::Mouse);
        case ControlSource::MousePosition: return {mousePosition, InputDeviceKind::Mouse};
        case ControlSource::MouseDelta: return {mouseDelta, InputDeviceKind::Mouse};
        case ControlSource::MouseScroll: return {mouseScroll, InputDeviceKind::Mouse};
        default: return {};
    }
}

ControlValue InputDevices::ReadTouch(const BoundControl& control) const {
    switch (control.Source) {
        case ControlSource::TouchTap: return Button(tapPulse, InputDeviceKind::Touchscreen);
        case ControlSource::TouchPosition: return {touchPosition, InputDeviceKind::Touchscreen};
        case ControlSource::TouchPress: return Button(touchDown, InputDeviceKind::Touchscreen);
        default: return {};
    }
}

// Delegates to the mouse or touch reader, so the value carries the device that really delivered
// it. The finger's movement is built here because no touch source exists for it; a press is the
// left button on the mouse.
ControlValue InputDevices::ReadPointer(const BoundControl& control) const {
    const bool touch = lastPointer == InputDeviceKind::Touchscreen;
    switch (control.Source) {
        case ControlSource::PointerPosition: return touch ? ReadTouch({ControlSource::TouchPosition}) : ReadMouse({ControlSource::MousePosition});
        case ControlSource::PointerDelta: return touch ? ControlValue{touchDelta, InputDeviceKind::Touchscreen} : ReadMouse({ControlSource::MouseDelta});
        case ControlSource::PointerPress: return touch ? ReadTouch({ControlSource::TouchPress}) : ReadMouse({ControlSource::MouseButton, SDL_BUTTON_LEFT});
        default: return {};
    }
}

// The dead zone works on the stick's length, not on each axis, so the direction is kept. The
// length between the two limits is stretched to 0..1: were they 0.2 and 0.9, a push of 0.55 would
// give 0.5. Past the upper limit the result stays at length 1.
glm::vec2 InputDevices::StickValue(const Gamepad& pad, int stick) {
    const int xAxis = stick == 0 ? SDL_CONTROLLER_AXIS_LEFTX : SDL_CONTROLLER_AXIS_RIGHTX;
    const int yAxis = stick == 0 ? SDL_CONTROLLER_AXIS_LEFTY : SDL_CONTROLLER_AXIS_RIGHTY;
    // SDL's y grows downwards; the game's up is +y.
    const glm::vec2 raw(pad.Axes[xAxis], -pad.Axes[yAxis]);
    const float length = glm::length(raw);
    if (length < STICK_DEADZONE_MIN) return glm::vec2(0.0f);
    const float scaled = std::min(1.0f, (length - STICK_DEADZONE_MIN) / (STICK_DEADZONE_MAX - STICK_DEADZONE_MIN));
    // The division needs a length above zero; the early return ensures it as long as
    // STICK_DEADZONE_MIN is positive.
    return raw / length * scaled;
}

// Opposite buttons cancel out to 0. A diagonal gives (1, 1), which is longer than 1, unlike a
// stick's value.
glm::vec2 InputDevices::DpadValue(const Gamepad& pad) {
    const auto held = [&pad](int button) { return pad.Buttons.test(static_cast<size_t>(button)) ? 1.0f : 0.0f; };
    return {held(SDL_CONTROLLER_BUTTON_DPAD_RIGHT) - held(SDL_CONTROLLER_BUTTON_DPAD_LEFT),
            held(SDL_CONTROLLER_BUTTON_DPAD_UP) - held(SDL_CONTROLLER_BUTTON_DPAD_DOWN)};
}

ControlValue InputDevices::ReadGamepad(const BoundControl& control) const {
    // With several controllers, the one pushed furthest answers.
    ControlValue best{{0.0f, 0.0f}, gamepads.empty() ? InputDeviceKind::None : InputDeviceKind::Gamepad};
    // Each controller is reduced to the asked control before it is compared, so for a direction
    // the one pushed furthest that way wins, even if another is pushed further elsewhere. Without
    // controllers the value is zero from no device; with idle ones it is zero from Gamepad.
    for (const auto& [id, pad] : gamepads) {
        ControlValue value{{0.0f, 0.0f}, InputDeviceKind::Gamepad};
        switch (control.Source) {
            case ControlSource::GamepadStick: value.Value = StickValue(pad, control.Code); break;
            case ControlSource::GamepadStickDirection:
                value.Value.x = DirectionPart(StickValue(pad, control.Code), control.Code2);
                break;
            case ControlSource::GamepadDpad: value.Value = DpadValue(pad); break;
            case ControlSource::GamepadDpadDirection: value.Value.x = DirectionPart(DpadValue(pad), control.Code2); break;
            case ControlSource::GamepadButton:
                // The range test keeps an unset code of -1 from being turned into a huge index.
                value.Value.x = control.Code >= 0 && control.Code < SDL_CONTROLLER_BUTTON_MAX &&
                                        pad.Buttons.test(static_cast<size_t>(control.Code))
                                    ? 1.0f
                                    : 0.0f;
                break;
            case ControlSource::GamepadTrigger:
                value.Value.x = control.Code >= 0 && control.Code < SDL_CONTROLLER_AXIS_MAX ? pad.Axes[control.Code] : 0.0f;
                break;
            default: break;
        }
        best = Stronger(best, value);
    }
    return best;
}

// Submit is either Enter key or the controller's A button, cancel is Escape or B. With both
// devices pressed or both idle the values tie, and the keyboard is reported because it is passed
// first.
ControlValue InputDevices::ReadUsage(const BoundControl& control) const {
    const bool submit = control.Source == ControlSource::Submit;
    ControlValue keyboard = submit ? ReadKeyboard({ControlSource::KeyboardKey, SDL_SCANCODE_RETURN, SDL_SCANCODE_KP_ENTER})
                                   : ReadKeyboard({ControlSource::KeyboardKey, SDL_SCANCODE_ESCAPE, -1});
    const ControlValue pad = ReadGamepad({ControlSource::GamepadButton, submit ? SDL_CONTROLLER_BUTTON_A : SDL_CONTROLLER_BUTTON_B});
    return Stronger(keyboard, pad);
}

}  // namespace engine
