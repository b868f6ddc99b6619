// A game controller plugged in and out while the game runs, through SDL's virtual devices.
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputSystem.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

namespace {

constexpr const char* DOCUMENT = R"({"maps": [{"name": "Player", "actions": [{"name": "Move", "type": "Value"}],
  "bindings": [{"path": "<Gamepad>/leftStick", "action": "Move"}]}]})";

// Pumping makes SDL notice device changes and queue them; the loop then hands over events until
// SDL_PollEvent returns 0, so checks made afterwards see them handled.
void DrainEvents() {
    SDL_PumpEvents();
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) engine::InputSystem::HandleEvent(event);
}

TEST(InputHotPlug, ControllerConnectsSteersAndDisconnects) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << "no controller support: " << SDL_GetError();
    engine::InputSystem::Reset();
    std::string error;
    auto asset = engine::InputActionAsset::FromJson(DOCUMENT, error);
    ASSERT_NE(asset, nullptr) << error;
    asset->Enable();
    engine::InputAction* move = asset->FindAction("Move");
    int canceled = 0;
    // The returned subscription is kept in a local so that the listener stays registered until the
    // test ends.
    engine::Subscription canceledHeard = move->canceled.AddListener([&canceled](const engine::InputActionCallbackContext&) { ++canceled; });

    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    // The device index can shift as controllers come and go, so the stable instance id is taken
    // while the index is fresh.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
    DrainEvents();
    EXPECT_EQ(engine::InputSystem::GetDevices().GetGamepadCount(), 1);

    // SDL finds only joysticks that are already open, so a non-null result also shows that
    // handling the added event opened the controller.
    SDL_Joystick* joystick = SDL_JoystickFromInstanceID(id);
    ASSERT_NE(joystick, nullptr);
    SDL_JoystickSetVirtualAxis(joystick, SDL_CONTROLLER_AXIS_LEFTX, SDL_JOYSTICK_AXIS_MAX);
    // Setting a virtual axis only stores the value; this update turns it into the motion event
    // that DrainEvents delivers.
    SDL_JoystickUpdate();
    DrainEvents();
    EXPECT_NEAR(move->ReadValueVector2().x, 1.0f, 1e-3f);

    // The stick is still fully deflected here, so removal itself must zero the action and cancel
    // it exactly once.
    SDL_JoystickDetachVirtual(index);
    DrainEvents();
    EXPECT_EQ(engine::InputSystem::GetDevices().GetGamepadCount(), 0);
    EXPECT_EQ(move->ReadValueVector2(), glm::vec2(0.0f));
    EXPECT_EQ(canceled, 1);

    asset.reset();
    engine::InputSystem::Reset();
    SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
}

}  // namespace
