/*
 * Turns queued finger, key and stick requests into SDL events and delivers them in one batch per
 * Flush. The public calls only append to the queue; Flush swaps the queue out, and Deliver builds
 * the event for each entry in the order they were queued and passes it to Send. Send goes through
 * the window's dispatch, and calls the input system directly when that hasn't been started. The
 * gamepad is added on the first stick entry delivered, and the destructor takes it away again.
 */
#include "engine/driver/InputInjector.h"

#include "engine/core/Time.h"
#include "engine/input/InputDevices.h"
#include "engine/input/InputSystem.h"
#include "engine/render/Screen.h"
#include "engine/render/Window.h"

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Clamping first keeps the product within Sint16: 1 gives 32767 and -1 gives -32767, so -32768 is
// never sent.
Sint16 ToAxis(float unit) { return static_cast<Sint16>(std::lround(std::clamp(unit, -1.0f, 1.0f) * 32767.0f)); }

// Event times follow the engine's unscaled clock, so 1.5 s becomes 1500.
Uint32 GameMilliseconds() { return static_cast<Uint32>(std::llround(Time::UnscaledTimeSinceStart() * 1000.0)); }

}  // namespace

InputInjector::~InputInjector() {
    if (gamepadAdded) InputSystem::GetDevices().RemoveGamepad(GAMEPAD);
}

void InputInjector::Press(glm::vec2 screenPoint) { queue.push_back({Kind::FingerDown, screenPoint}); }
void InputInjector::MoveFinger(glm::vec2 screenPoint) { queue.push_back({Kind::FingerMotion, screenPoint}); }
void InputInjector::Release(glm::vec2 screenPoint) { queue.push_back({Kind::FingerUp, screenPoint}); }
void InputInjector::SetStick(glm::vec2 value) { queue.push_back({Kind::Stick, value}); }

void InputInjector::SetKey(int scancode, int keycode, bool down) {
    Pending pending{down ? Kind::KeyDown : Kind::KeyUp};
    pending.Scancode = scancode;
    pending.Keycode = keycode;
    queue.push_back(pending);
}

glm::vec2 InputInjector::RawStickFor(glm::vec2 value) {
    const float length = glm::length(value);
    // The negated comparison also catches a NaN length, which like a zero one gives a centred
    // stick instead of reaching the division below.
    if (!(length > 0.0f)) return glm::vec2(0.0f);
    const float tilt = std::min(length, 1.0f);
    // Stretches a tilt of 0 to 1 over the span between the dead zone's two limits. If those were
    // 0.2 and 0.8, a tilt of 0.25 would give 0.35.
    const float raw =
        InputDevices::STICK_DEADZONE_MIN + tilt * (InputDevices::STICK_DEADZONE_MAX - InputDevices::STICK_DEADZONE_MIN);
    const glm::vec2 up = value / length * raw;
    return {up.x, -up.y};
}

void InputInjector::Flush() {
    // Listeners may make more input (a handler that presses a key): it waits for the next frame.
    std::vector<Pending> batch;
    batch.swap(queue);
    for (const Pending& pending : batch) Deliver(pending);
}

void InputInjector::Send(const SDL_Event& event) {
    Window::DispatchEvent(event);
    // Headless runs don't start the input system, so it isn't among the listeners.
    if (!InputSystem::IsStarted()) InputSystem::HandleEvent(event);
}

void InputInjector::Deliver(const Pending& pending) {
    SDL_Event event{};
    switch (pending.What) {
        case Kind::FingerDown:
        case Kind::FingerMotion:
        case Kind::FingerUp: {
            event.type = pending.What == Kind::FingerDown ? SDL_FINGERDOWN
                         : pending.What == Kind::FingerUp ? SDL_FINGERUP
                                                          : SDL_FINGERMOTION;
            event.tfinger.timestamp = GameMilliseconds();
            event.tfinger.touchId = TOUCH_DEVICE;
            event.tfinger.fingerId = FINGER;
            // Touches come in fractions of the screen, from the top-left.
            const glm::vec2 size(std::max(1, Screen::GetWidth()), std::max(1, Screen::GetHeight()));
            // The size is at least 1 each way, so a screen without a size can't cause a division
            // by zero.
            event.tfinger.x = pending.Value.x / size.x;
            // Flips y, as queued points count from the bottom: on a screen 800 high, a point at y
            // 200 becomes 0.75.
            event.tfinger.y = 1.0f - pending.Value.y / size.y;
            event.tfinger.pressure = pending.What == Kind::FingerUp ? 0.0f : 1.0f;
            Send(event);
            return;
        }
        case Kind::KeyDown:
        case Kind::KeyUp:
            event.type = pending.What == Kind::KeyDown ? SDL_KEYDOWN : SDL_KEYUP;
            event.key.timestamp = GameMilliseconds();
            event.key.state = pending.What == Kind::KeyDown ? SDL_PRESSED : SDL_RELEASED;
            event.key.keysym.scancode = static_cast<SDL_Scancode>(pending.Scancode);
            event.key.keysym.sym = pending.Keycode;
            Send(event);
            return;
        case Kind::Stick: {
            if (!gamepadAdded) {
                InputSystem::GetDevices().AddGamepad(GAMEPAD);
                gamepadAdded = true;
            }
            // An SDL axis event carries a single axis, so one stick value takes two sends, and
            // listeners see the new x with the old y in between.
            const glm::vec2 raw = RawStickFor(pending.Value);
            event.type = SDL_CONTROLLERAXISMOTION;
            event.caxis.timestamp = GameMilliseconds();
            event.caxis.which = GAMEPAD;
            event.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
            event.caxis.value = ToAxis(raw.x);
            Send(event);
            event.caxis.axis = SDL_CONTROLLER_AXIS_LEFTY;
            event.caxis.value = ToAxis(raw.y);
            Send(event);
            return;
        }
    }
}

}  // namespace engine
