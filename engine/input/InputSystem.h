#pragma once
// Drives the enabled input actions from the devices. Each SDL event is applied to the devices
// and then every enabled action is evaluated, so a press and a release within one frame still
// reach the callbacks in order. At the start of each frame the per-frame controls (pointer
// delta, scroll) go back to zero.
//
// Start() plugs into the frame loop (the window's event pump and the PollEvents stage) and
// opens the game controllers SDL already knows of; tests skip it and call HandleEvent and
// BeginFrame themselves.
#include "engine/input/InputDevices.h"

union SDL_Event;

namespace engine {

class InputAction;

class InputSystem {
public:
    // Runs before the window's pump in the PollEvents stage.
    static constexpr int BEGIN_FRAME_HOOK_ORDER = -1000;

    static void Start();
    static void Stop();
    static bool IsStarted();

    static void HandleEvent(const SDL_Event& event);
    static void BeginFrame();

    static InputDevices& GetDevices();
    // Forgets every device and disables every action without raising cancels (tests).
    static void Reset();

private:
    friend class InputAction;
    static void Register(InputAction* action);
    static void Unregister(InputAction* action);
    static void EvaluateAll();
};

}  // namespace engine
