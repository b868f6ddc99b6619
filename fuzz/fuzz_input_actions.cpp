// The input-actions document: the input is the whole document text. Reading must give a set
// or null with a reason, never throw; a set read from it must take a frame of keyboard,
// mouse, touch and controller events, deliver callbacks and go away without crashing.
#include "engine/core/Debug.h"
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputSystem.h"
#include "game/actors/input/PlayerInputActions.h"

#include <SDL2/SDL.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

using namespace kuvo;

namespace {

// Each input text is parsed twice: directly by InputActionAsset::FromJson, whose lookups are then
// tried, and again inside PlayerInputActions, which ExerciseSet drives. In ExerciseSet the SDL
// events go through the static InputSystem, and actions that fire come back to a Receiver. Require
// aborts the process, which is how a broken rule becomes a fuzzer finding. Because the input
// system is shared by all inputs in a process, a run ends with its Reset, after the set has been
// disabled and disposed.
void Require(bool condition) {
    if (!condition) std::abort();
}

// Reads every value it is handed, so a callback with a broken context shows up here.
class Receiver final : public IPlayerActions, public IUIActions {
public:
    void OnMove(const InputContext& c) override { Read(c); }
    void OnLook(const InputContext& c) override { Read(c); }
    void OnFire(const InputContext& c) override { Read(c); }
    void OnMouseControlCamera(const InputContext& c) override { Read(c); }
    void OnRun(const InputContext& c) override { Read(c); }
    void OnJump(const InputContext& c) override { Read(c); }
    void OnNavigate(const InputContext& c) override { Read(c); }
    void OnSubmit(const InputContext& c) override { Read(c); }
    void OnCancel(const InputContext& c) override { Read(c); }
    void OnPoint(const InputContext& c) override { Read(c); }
    void OnClick(const InputContext& c) override { Read(c); }
    void OnScrollWheel(const InputContext& c) override { Read(c); }
    void OnMiddleClick(const InputContext& c) override { Read(c); }
    void OnRightClick(const InputContext& c) override { Read(c); }
    void OnTrackedDevicePosition(const InputContext& c) override { Read(c); }
    void OnTrackedDeviceOrientation(const InputContext& c) override { Read(c); }

    int Calls = 0;

private:
    // Both reads run whatever kind of value the action holds, so a button action is also read as a
    // vector and a stick as a button. The action pointer is required first, because a callback
    // without its action is a broken context.
    void Read(const InputContext& c) {
        ++Calls;
        Require(c.action != nullptr);
        (void)c.ReadValueVector2();
        (void)c.ReadValueAsButton();
    }
};

// Builds the events by hand instead of taking them from SDL's queue, so no window or device is
// needed. The list has 27 entries: 14 for keys, 1 mouse motion, 6 for mouse buttons, 1 wheel, 3
// for touch and 2 for the controller. Each key and mouse button goes down and up within the same
// frame.
std::vector<SDL_Event> FrameOfEvents() {
    std::vector<SDL_Event> events;
    for (SDL_Scancode code : {SDL_SCANCODE_W, SDL_SCANCODE_A, SDL_SCANCODE_SPACE, SDL_SCANCODE_LSHIFT,
                              SDL_SCANCODE_RETURN, SDL_SCANCODE_ESCAPE, SDL_SCANCODE_UP}) {
        for (bool down : {true, false}) {
            SDL_Event e{};
            e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
            e.key.keysym.scancode = code;
            e.key.state = down ? SDL_PRESSED : SDL_RELEASED;
            events.push_back(e);
        }
    }
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 120;
    motion.motion.y = 80;
    motion.motion.xrel = 7;
    motion.motion.yrel = -3;
    events.push_back(motion);
    for (Uint8 button : {Uint8(SDL_BUTTON_LEFT), Uint8(SDL_BUTTON_RIGHT), Uint8(SDL_BUTTON_MIDDLE)}) {
        for (bool down : {true, false}) {
            SDL_Event e{};
            e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
            e.button.button = button;
            e.button.x = 120;
            e.button.y = 80;
            events.push_back(e);
        }
    }
    SDL_Event wheel{};
    wheel.type = SDL_MOUSEWHEEL;
    wheel.wheel.y = 2;
    events.push_back(wheel);
    // The shared finger id makes the three events one touch. SDL gives touch positions as
    // fractions of the window, so this is a quarter across and three quarters down.
    for (Uint32 type : {Uint32(SDL_FINGERDOWN), Uint32(SDL_FINGERMOTION), Uint32(SDL_FINGERUP)}) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = 1;
        e.tfinger.x = 0.25f;
        e.tfinger.y = 0.75f;
        events.push_back(e);
    }
    SDL_Event axis{};
    axis.type = SDL_CONTROLLERAXISMOTION;
    axis.caxis.axis = SDL_CONTROLLER_AXIS_LEFTX;
    // The largest value of SDL's signed 16-bit axis, which is the stick pushed fully right.
    axis.caxis.value = 32767;
    events.push_back(axis);
    SDL_Event pad{};
    // No release follows, unlike the keys and mouse buttons, so a second pass over the list sends
    // the press again without an up event between.
    pad.type = SDL_CONTROLLERBUTTONDOWN;
    pad.cbutton.button = SDL_CONTROLLER_BUTTON_A;
    events.push_back(pad);
    return events;
}

// Uses up the set: it is disposed at the end, so call this once for each wrapper and don't use the
// set afterwards.
void ExerciseSet(PlayerInputActions& actions) {
    Receiver receiver;
    actions.Player().SetCallbacks(&receiver);
    actions.UI().SetCallbacks(&receiver);
    actions.Enable();
    for (const engine::InputControlScheme* scheme :
         {actions.KeyboardMouseScheme(), actions.GamepadScheme(), actions.TouchScheme()}) {
        // The document decides which schemes exist, and without one there is no binding group to
        // build a mask from.
        if (scheme == nullptr) continue;
        engine::InputAction* found = nullptr;
        (void)actions.FindBinding(engine::InputBindingMask::FromGroup(scheme->bindingGroup), found);
    }
    // The first pass runs with no mask set here, the second with only the keyboard and mouse
    // group. Both send the full list, so touch and controller events also arrive while the mask
    // excludes their groups.
    for (int mask = 0; mask < 2; ++mask) {
        if (mask == 1) actions.SetBindingMask(engine::InputBindingMask::FromGroup("Keyboard&Mouse"));
        engine::InputSystem::BeginFrame();
        for (const SDL_Event& e : FrameOfEvents()) engine::InputSystem::HandleEvent(e);
    }
    // Values are also read outside any callback, after the last frame has been handled.
    for (engine::InputAction* action : actions.GetActions()) {
        (void)action->ReadValueVector2();
        (void)action->IsPressed();
    }
    for (std::string_view name : {"Move", "Player/Fire", "UI/Click", "", "nothing such"})
        (void)actions.FindAction(name);
    // The receiver is a local object, so both maps must let go of it before this function returns.
    actions.Player().RemoveCallbacks(&receiver);
    actions.UI().RemoveCallbacks(&receiver);
    actions.Disable();
    actions.Dispose();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // A static initializer runs once per process, so the log level is set before the first parse
    // and not again for later inputs.
    static const bool quiet = [] {
        engine::Debug::SetStderrLevel(engine::LogLevel::Error);
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);

    std::string error;
    const std::unique_ptr<engine::InputActionAsset> asset = engine::InputActionAsset::FromJson(text, error);
    // A refusal must carry a reason; a set that was read may come with or without a message.
    Require(asset != nullptr || !error.empty());
    if (asset) {
        (void)asset->GetAllBindings();
        for (std::string_view name : {"Player", "UI", ""}) (void)asset->FindActionMap(name);
        // The last two paths have an empty part beside the slash, which tests how a path is split.
        for (std::string_view name : {"Move", "UI/Click", "Player/", "/"}) (void)asset->FindAction(name, true);
        (void)asset->FindControlSchemeIndex("Gamepad");
    }

    PlayerInputActions actions(text);
    // The wrapper may refuse a set that lacks its maps, never accept a document the reader refused.
    if (actions.IsValid()) Require(asset != nullptr);
    // Runs for a wrapper that isn't valid too, so its maps, schemes and calls must cope with a
    // refused document.
    ExerciseSet(actions);
    engine::InputSystem::Reset();
    return 0;
}
