#pragma once
// The driver's hands: a finger on the touchscreen, the keyboard and a game controller's left
// stick, fed as SDL events through the same listeners the window's pump feeds (the input
// devices and actions, the canvases' event system), so the game can't tell them from a
// player's. Events are queued between frames and handed over by Flush at the frame's
// PollEvents stage, where real events arrive.
//
// The stick is a controller of its own, added the first time it is moved and removed with the
// injector; a value is sent so that, through the stick's dead zone, the action reads it back.
#include <SDL2/SDL.h>

#include <glm/glm.hpp>
#include <vector>

namespace engine {

class InputInjector {
public:
    static constexpr SDL_FingerID FINGER = 9001;  // well clear of a touchscreen's own fingers
    static constexpr SDL_TouchID TOUCH_DEVICE = 9001;
    static constexpr SDL_JoystickID GAMEPAD = -9001;  // SDL's instance ids are never negative

    InputInjector() = default;
    ~InputInjector();
    InputInjector(const InputInjector&) = delete;
    InputInjector& operator=(const InputInjector&) = delete;

    // Screen pixels, origin bottom-left.
    void Press(glm::vec2 screenPoint);
    void MoveFinger(glm::vec2 screenPoint);
    void Release(glm::vec2 screenPoint);
    void SetKey(int scancode, int keycode, bool down);
    // Each axis in [-1, 1]; longer than 1 reads as its direction at full tilt, as a stick does.
    void SetStick(glm::vec2 value);

    void Flush();
    bool HasQueued() const { return !queue.empty(); }

    // The raw axes (SDL's, y down) that read back as `value` through the stick's dead zone.
    static glm::vec2 RawStickFor(glm::vec2 value);

private:
    enum class Kind { FingerDown, FingerMotion, FingerUp, KeyDown, KeyUp, Stick };
    struct Pending {
        Kind What;
        glm::vec2 Value{0.0f};
        int Scancode = 0;
        int Keycode = 0;
    };
    void Deliver(const Pending& pending);
    static void Send(const SDL_Event& event);

    std::vector<Pending> queue;
    bool gamepadAdded = false;
};

}  // namespace engine
