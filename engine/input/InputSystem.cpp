#include "engine/input/InputSystem.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/input/InputAction.h"
#include "engine/render/Window.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <vector>

namespace engine {

namespace {

struct State {
    InputDevices devices;
    std::vector<InputAction*> actions;   // enabled; null slots are removed between evaluations
    int evaluating = 0;
    bool started = false;
    bool ownsControllerSystem = false;
    int hookId = 0;
    Subscription windowEvents;
};

State& GetState() {
    static State state;
    return state;
}

}  // namespace

void InputSystem::Start() {
    State& state = GetState();
    if (state.started) return;
    state.started = true;
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) == 0) {
        if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0) {
            state.ownsControllerSystem = true;
        } else {
            Debug::LogWarningFormat("Input: no game controller support: {}", SDL_GetError());
        }
    }
    // SDL reports the controllers present at start-up as added events too; the devices
    // ignore the second report of one they already opened.
    if (SDL_WasInit(SDL_INIT_GAMECONTROLLER) != 0) {
        for (int i = 0; i < SDL_NumJoysticks(); ++i) {
            if (SDL_IsGameController(i) == SDL_FALSE) continue;
            SDL_Event added{};
            added.type = SDL_CONTROLLERDEVICEADDED;
            added.cdevice.which = i;
            HandleEvent(added);
        }
    }
    state.hookId = Application::AddHook(FrameStage::PollEvents, BEGIN_FRAME_HOOK_ORDER, [] { BeginFrame(); });
    state.windowEvents = Window::AddEventListener([](const SDL_Event& event) { HandleEvent(event); });
}

void InputSystem::Stop() {
    State& state = GetState();
    if (!state.started) return;
    Application::RemoveHook(state.hookId);
    state.windowEvents.Remove();
    state.devices.Reset();
    if (state.ownsControllerSystem) SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    state.ownsControllerSystem = false;
    state.started = false;
}

bool InputSystem::IsStarted() { return GetState().started; }

InputDevices& InputSystem::GetDevices() { return GetState().devices; }

void InputSystem::HandleEvent(const SDL_Event& event) {
    State& state = GetState();
    if (!state.devices.HandleEvent(event)) return;
    EvaluateAll();
    // A tap is a button pressed and released in the same instant.
    if (state.devices.EndPulses()) EvaluateAll();
}

void InputSystem::BeginFrame() {
    if (GetState().devices.BeginFrame()) EvaluateAll();
}

void InputSystem::Reset() {
    State& state = GetState();
    // Quietly: the receivers of a test that ended may be gone already.
    for (InputAction* action : state.actions) {
        if (action == nullptr) continue;
        action->enabled = false;
        action->waitForRelease = false;
        action->phase = InputActionPhase::Disabled;
        action->value = glm::vec2(0.0f);
    }
    state.actions.clear();
    state.devices.Reset();
}

void InputSystem::Register(InputAction* action) {
    State& state = GetState();
    if (std::find(state.actions.begin(), state.actions.end(), action) == state.actions.end()) {
        state.actions.push_back(action);
    }
}

void InputSystem::Unregister(InputAction* action) {
    State& state = GetState();
    auto it = std::find(state.actions.begin(), state.actions.end(), action);
    if (it == state.actions.end()) return;
    // Callbacks may disable or destroy actions while the list is walked.
    if (state.evaluating > 0) *it = nullptr;
    else state.actions.erase(it);
}

void InputSystem::EvaluateAll() {
    State& state = GetState();
    ++state.evaluating;
    // Index loop: callbacks may enable more actions (appended) or null out slots.
    for (size_t i = 0; i < state.actions.size(); ++i) {
        if (InputAction* action = state.actions[i]) action->Evaluate(state.devices);
    }
    if (--state.evaluating == 0) std::erase(state.actions, nullptr);
}

}  // namespace engine
