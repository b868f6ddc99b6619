#pragma once
// The state of the devices SDL delivers: keyboard, mouse, touchscreen and game controllers
// (hot-plugged). Fed one SDL event at a time; tests feed synthetic events the same way.
// Screen positions are drawable pixels with the origin at the bottom-left, as the canvas and
// the cameras use them.
#include "engine/input/InputControl.h"

#include <SDL2/SDL.h>

#include <array>
#include <bitset>
#include <map>

namespace engine {

class InputDevices {
public:
    // A touch that ends within this long of its start, without moving further, is a tap.
    static constexpr float TAP_TIME = 0.2f;            // seconds
    static constexpr float TAP_RADIUS = 10.0f;         // pixels
    // Radial dead zone of the gamepad sticks, so a stick at rest reads zero.
    static constexpr float STICK_DEADZONE_MIN = 0.125f;
    static constexpr float STICK_DEADZONE_MAX = 0.925f;

    // Applies one event. Returns true when it changed something an action may read.
    bool HandleEvent(const SDL_Event& event);
    // Per-frame controls (mouse and pointer delta, scroll) go back to zero.
    bool BeginFrame();
    // A tap lasts only for the evaluation that follows its touch-up; this ends it.
    bool EndPulses();

    ControlValue Read(const BoundControl& control) const;
    bool Has(InputDeviceKind kind) const;

    // A game controller without an SDL handle (tests, or one SDL could not open).
    void AddGamepad(SDL_JoystickID instanceId, SDL_GameController* controller = nullptr);
    void RemoveGamepad(SDL_JoystickID instanceId);
    int GetGamepadCount() const { return static_cast<int>(gamepads.size()); }
    // Closes every controller SDL opened for us and forgets all state.
    void Reset();

    glm::vec2 GetMousePosition() const { return mousePosition; }
    glm::vec2 GetPointerPosition() const;

private:
    struct Gamepad {
        SDL_GameController* Controller = nullptr;
        std::array<float, SDL_CONTROLLER_AXIS_MAX> Axes{};
        std::bitset<SDL_CONTROLLER_BUTTON_MAX> Buttons;
    };

    ControlValue ReadKeyboard(const BoundControl& control) const;
    ControlValue ReadMouse(const BoundControl& control) const;
    ControlValue ReadTouch(const BoundControl& control) const;
    ControlValue ReadPointer(const BoundControl& control) const;
    ControlValue ReadGamepad(const BoundControl& control) const;
    ControlValue ReadUsage(const BoundControl& control) const;
    static glm::vec2 StickValue(const Gamepad& pad, int stick);
    static glm::vec2 DpadValue(const Gamepad& pad);

    bool HandleMouse(const SDL_Event& event);
    bool HandleTouch(const SDL_Event& event);
    bool HandleController(const SDL_Event& event);
    glm::vec2 WindowToScreen(Uint32 windowId, float x, float y) const;
    glm::vec2 TouchToScreen(float x, float y) const;

    std::bitset<SDL_NUM_SCANCODES> keys;
    bool keyboardSeen = false;

    glm::vec2 mousePosition{0.0f};
    glm::vec2 mouseDelta{0.0f};
    glm::vec2 mouseScroll{0.0f};
    uint32_t mouseButtons = 0;     // bit n: SDL button n
    bool mouseSeen = false;

    bool touchDown = false;
    SDL_FingerID primaryFinger = 0;
    glm::vec2 touchPosition{0.0f};
    glm::vec2 touchStart{0.0f};
    glm::vec2 touchDelta{0.0f};
    Uint32 touchStartTime = 0;
    bool tapPulse = false;
    bool touchSeen = false;

    InputDeviceKind lastPointer = InputDeviceKind::Mouse;
    std::map<SDL_JoystickID, Gamepad> gamepads;
};

}  // namespace engine
