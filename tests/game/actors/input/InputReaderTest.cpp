/*
 * Feeds hand-made SDL events into the static InputSystem and checks what InputReader makes of
 * them, both as raised events and as values read back. An event takes effect inside HandleEvent,
 * so the tests read the result straight after sending, without stepping a frame. The later tests
 * work on PlayerInputActions itself: the shipped document's contents, a binding mask and documents
 * that can't be used. InputSystem's state outlives a single test, so the tests that send events
 * reset it before and after.
 */
#include "game/actors/input/InputReader.h"

#include "engine/input/InputSystem.h"
#include "tests/engine/input/InputTestEvents.h"
#include "tests/game/actors/input/InputTestCamera.h"
#include "tests/support/ExpectLog.h"
#include "tests/support/TestScene.h"

#include <gtest/gtest.h>

#include <regex>
#include <set>
#include <string>
#include <vector>

using engine::InputSystem;
using engine::LogLevel;
using kuvo::InputReader;
using kuvo::PlayerInputActions;
using testing_support::ExpectLog;
using namespace input_test;

namespace {

// The pad events must carry the same id that SetUp registers, since the id is what ties an event
// to its device.
constexpr SDL_JoystickID PAD = 3;

// GoogleTest builds a new fixture, and so a new reader, for each test. The reader is constructed
// before SetUp runs and destroyed after TearDown, so it lives through both resets.
class InputReaderTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The reset comes first, because the pad and the enabled actions must be set up on the
        // cleared system.
        InputSystem::Reset();
        InputSystem::GetDevices().AddGamepad(PAD);
        reader.EnablePlayerActions();
        // A fatal failure here keeps the test body from running, so the tests can use the actions
        // without checking the pointer again.
        ASSERT_NE(reader.GetInputActions(), nullptr);
        ASSERT_TRUE(reader.GetInputActions()->IsValid());
    }
    void TearDown() override { InputSystem::Reset(); }
    static void Send(const SDL_Event& e) { InputSystem::HandleEvent(e); }

    InputReader reader;
};

// Every case presses, reads the direction and releases, and the release must bring the direction
// back to exactly zero. A control that stayed held would leak into the next case.
TEST_F(InputReaderTest, MoveFollowsWasdArrowsAndLeftStick) {
    std::vector<glm::vec2> raised;
    engine::Subscription moved = reader.Move.AddListener([&raised](glm::vec2 v) { raised.push_back(v); });
    struct Case {
        std::vector<SDL_Event> press;
        std::vector<SDL_Event> release;
        glm::vec2 expected;
    };
    // Two keys at right angles give (1, 1), which is scaled to length 1: 1 / sqrt(2) = 0.7071 on
    // each axis. Without that, diagonal movement would be faster than straight movement.
    const float d = 0.70710677f;
    const std::vector<Case> cases = {
        {{Key(SDL_SCANCODE_W, true)}, {Key(SDL_SCANCODE_W, false)}, {0, 1}},
        {{Key(SDL_SCANCODE_A, true)}, {Key(SDL_SCANCODE_A, false)}, {-1, 0}},
        {{Key(SDL_SCANCODE_DOWN, true)}, {Key(SDL_SCANCODE_DOWN, false)}, {0, -1}},
        {{Key(SDL_SCANCODE_RIGHT, true), Key(SDL_SCANCODE_UP, true)},
         {Key(SDL_SCANCODE_RIGHT, false), Key(SDL_SCANCODE_UP, false)}, {d, d}},
        {{Axis(PAD, SDL_CONTROLLER_AXIS_LEFTX, 32767)}, {Axis(PAD, SDL_CONTROLLER_AXIS_LEFTX, 0)}, {1, 0}},
        {{Axis(PAD, SDL_CONTROLLER_AXIS_LEFTY, 32767)}, {Axis(PAD, SDL_CONTROLLER_AXIS_LEFTY, 0)}, {0, -1}},
    };
    // SDL's stick y axis grows downwards while the game's y grows upwards, so the last case's full
    // 32767 on LEFTY must read as (0, -1).
    for (size_t i = 0; i < cases.size(); ++i) {
        for (const SDL_Event& e : cases[i].press) Send(e);
        EXPECT_NEAR(reader.GetDirection().x, cases[i].expected.x, 1e-5f) << "case " << i;
        EXPECT_NEAR(reader.GetDirection().y, cases[i].expected.y, 1e-5f) << "case " << i;
        for (const SDL_Event& e : cases[i].release) Send(e);
        EXPECT_EQ(reader.GetDirection(), glm::vec2(0.0f)) << "case " << i;
    }
    ASSERT_FALSE(raised.empty());
    EXPECT_EQ(raised.back(), glm::vec2(0.0f));   // the cancel carries zero
}

// Both shift keys drive one action, which counts as held while either is down. Five events
// therefore give two calls: true at the first press, and false when the right shift, the last one
// held, goes up. Letting go of the left shift in between must raise nothing.
TEST_F(InputReaderTest, RunRaisesDashTrueOnceAndFalseOnce) {
    std::vector<bool> dashes;
    engine::Subscription dashed = reader.Dash.AddListener([&dashes](bool on) { dashes.push_back(on); });
    Send(Key(SDL_SCANCODE_LSHIFT, true));
    Send(Key(SDL_SCANCODE_LSHIFT, true));    // key repeat
    Send(Key(SDL_SCANCODE_RSHIFT, true));    // the other shift while held
    Send(Key(SDL_SCANCODE_LSHIFT, false));
    Send(Key(SDL_SCANCODE_RSHIFT, false));
    EXPECT_EQ(dashes, (std::vector<bool>{true, false}));
}

TEST_F(InputReaderTest, JumpAndMouseCameraEventsFollowPressAndRelease) {
    std::vector<bool> jumps;
    int cameraOn = 0, cameraOff = 0;
    engine::Subscription jumped = reader.Jump.AddListener([&jumps](bool on) { jumps.push_back(on); });
    engine::Subscription cameraOnHeard = reader.EnableMouseControlCamera.AddListener([&cameraOn] { ++cameraOn; });
    engine::Subscription cameraOffHeard = reader.DisableMouseControlCamera.AddListener([&cameraOff] { ++cameraOff; });
    Send(PadButton(PAD, SDL_CONTROLLER_BUTTON_A, true));
    // The polled state and the raised event are checked apart: the flag right after each pad
    // event, the recorded list at the end.
    EXPECT_TRUE(reader.IsJumpKeyPressed());
    Send(PadButton(PAD, SDL_CONTROLLER_BUTTON_A, false));
    EXPECT_FALSE(reader.IsJumpKeyPressed());
    Send(MouseButton(SDL_BUTTON_RIGHT, true));
    Send(MouseButton(SDL_BUTTON_RIGHT, false));
    EXPECT_EQ(jumps, (std::vector<bool>{true, false}));
    EXPECT_EQ(cameraOn, 1);
    EXPECT_EQ(cameraOff, 1);
}

TEST_F(InputReaderTest, LookReportsWhetherTheMouseMovedIt) {
    std::vector<bool> fromMouse;
    engine::Subscription looked = reader.Look.AddListener([&fromMouse](glm::vec2, bool mouse) { fromMouse.push_back(mouse); });
    Send(MouseMotion(100, 100));
    Send(MouseMotion(110, 100));
    // The value is the step between the two positions, (110 - 100, 100 - 100) = (10, 0). The first
    // motion adds nothing to it, as there is no earlier position to measure from.
    EXPECT_EQ(reader.GetLookDirection(), glm::vec2(10.0f, 0.0f));
    InputSystem::BeginFrame();                      // the delta is per frame
    EXPECT_EQ(reader.GetLookDirection(), glm::vec2(0.0f));
    Send(Axis(PAD, SDL_CONTROLLER_AXIS_RIGHTX, 32767));
    // The exact number of calls is left open, as one input can raise several. What counts is that
    // the first call names the mouse and the last, caused by the right stick, doesn't.
    ASSERT_GE(fromMouse.size(), 3u);
    EXPECT_TRUE(fromMouse.front());
    EXPECT_FALSE(fromMouse.back());
}

TEST_F(InputReaderTest, FireClicksOnlyForTheMouse) {
    testing_support::TestScene scene;
    AddDownwardMainCamera(scene);
    // The camera and the ground must have been through a frame before a press can cast a ray from
    // one to the other.
    scene.StepFrames(1);

    int clicks = 0;
    engine::Subscription clicked = reader.Click.AddListener([&clicks](const engine::RaycastHit& hit) {
        ++clicks;
        EXPECT_TRUE(hit.hitGround);
    });
    // A tap on the touchscreen and a controller trigger are "Fire" too, but never pick.
    Send(Finger(SDL_FINGERDOWN, 0.5f, 0.5f, 1000));
    Send(Finger(SDL_FINGERUP, 0.5f, 0.5f, 1050));
    // The tap has run its whole course, 50 ms from down to up, and left the action at rest. The
    // trigger below therefore starts from a clean phase, and a missing click can't be blamed on an
    // action that was still busy.
    EXPECT_EQ(reader.GetInputActions()->Player().Fire()->GetPhase(), engine::InputActionPhase::Waiting);
    Send(Axis(PAD, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 32767));
    Send(Axis(PAD, SDL_CONTROLLER_AXIS_TRIGGERRIGHT, 0));
    EXPECT_EQ(clicks, 0);
    // A mouse press at the middle of the screen looks straight down at the ground.
    const glm::ivec2 middle = ScreenMiddle();
    // The press carries its own position, so no mouse motion has to come before it. The release
    // must not count as a second click.
    Send(MouseButton(SDL_BUTTON_LEFT, true, middle.x, middle.y));
    Send(MouseButton(SDL_BUTTON_LEFT, false, middle.x, middle.y));
    EXPECT_EQ(clicks, 1);
    // Touch-made mouse presses are dropped.
    Send(MouseButton(SDL_BUTTON_LEFT, true, middle.x, middle.y, SDL_TOUCH_MOUSEID));
    // SDL can make mouse events out of touches and marks them with SDL_TOUCH_MOUSEID. If they
    // counted, a tap would pick after all, by way of the mouse.
    EXPECT_EQ(clicks, 1);
}

// SetUp has already enabled the actions once, so the call in here is the second. It must keep the
// same actions object, and registering the same receiver again by either route must not add it
// twice, or every input would be raised double.
TEST_F(InputReaderTest, SecondEnableKeepsOneReceiver) {
    int moves = 0;
    engine::Subscription moved = reader.Move.AddListener([&moves](glm::vec2) { ++moves; });
    kuvo::PlayerInputActions* actions = reader.GetInputActions();
    reader.EnablePlayerActions();
    EXPECT_EQ(reader.GetInputActions(), actions);
    actions->Player().SetCallbacks(&reader);
    actions->Player().SetCallbacks(&reader);
    actions->Player().AddCallbacks(&reader);
    EXPECT_EQ(actions->Player().GetReceiverCount(), 1);
    Send(Key(SDL_SCANCODE_W, true));
    EXPECT_EQ(moves, 2);   // started and performed, once each
    actions->Player().RemoveCallbacks(&reader);
    // The release would raise Move once more with zero. With the receiver removed the count stays
    // at 2.
    Send(Key(SDL_SCANCODE_W, false));
    EXPECT_EQ(moves, 2);
}

TEST(PlayerInputActionsDocument, ShippedDocumentHasTheMapsActionsAndSchemes) {
    // The log must be listening before the actions are built, because building them reads the
    // document and gives the warning.
    ExpectLog log;
    PlayerInputActions actions;
    ASSERT_TRUE(actions.IsValid());
    // The first count takes in every message from warning level up, the second just the expected
    // text. Both being 1 means that nothing else was logged.
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 1);   // the XR and joystick bindings, once
    EXPECT_EQ(log.Count(LogLevel::Warning, "can't deliver"), 1);
    EXPECT_EQ(actions.GetAsset()->GetName(), "PlayerInputActions");

    const auto& maps = actions.GetAsset()->GetActionMaps();
    ASSERT_EQ(maps.size(), 2u);
    EXPECT_EQ(maps[0]->GetActions().size(), 6u);
    EXPECT_EQ(maps[1]->GetActions().size(), 10u);
    EXPECT_EQ(maps[0]->GetBindings().back().path, "<Keyboard>/f");
    EXPECT_EQ(maps[0]->GetBindings().back().action, "Fire");
    // Move keeps a value and checks a control that is already held when the action is enabled.
    // Navigate passes each control's change through instead.
    EXPECT_EQ(actions.Player().Move()->type, engine::InputActionType::Value);
    EXPECT_TRUE(actions.Player().Move()->initialStateCheck);
    EXPECT_EQ(actions.UI().Navigate()->type, engine::InputActionType::PassThrough);

    // The order must match the pointers in the list below, as the two are compared by index. A
    // scheme's name also serves as its binding group, which is the text a binding mask filters on.
    const std::vector<std::string> schemeNames = {"Keyboard&Mouse", "Gamepad", "Touch", "Joystick", "XR"};
    const std::vector<const engine::InputControlScheme*> schemes = {
        actions.KeyboardMouseScheme(), actions.GamepadScheme(), actions.TouchScheme(), actions.JoystickScheme(),
        actions.XRScheme()};
    for (size_t i = 0; i < schemes.size(); ++i) {
        ASSERT_NE(schemes[i], nullptr);
        EXPECT_EQ(schemes[i]->name, schemeNames[i]);
        EXPECT_EQ(schemes[i]->bindingGroup, schemeNames[i]);
        for (const auto& device : schemes[i]->devices) EXPECT_FALSE(device.isOptional || device.isOR);
    }
    EXPECT_EQ(schemes[0]->devices.size(), 2u);

    // Ids are distinct GUID texts; every binding of the game's devices resolves.
    const std::regex guid("[0-9a-f]{8}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{4}-[0-9a-f]{12}");
    // A set drops duplicates while `count` goes up for every map, action and binding. The two
    // totals agree at the end just when no id is used twice, even across different kinds.
    std::set<std::string> ids;
    int count = 0;
    for (const auto& map : maps) {
        ids.insert(map->id);
        ++count;
        for (const auto& action : map->GetActions()) { ids.insert(action->id); ++count; }
        for (const auto& binding : map->GetBindings()) {
            ids.insert(binding.id);
            ++count;
            EXPECT_TRUE(std::regex_match(binding.id, guid)) << binding.id;
            const bool foreign = binding.path.starts_with("<XRController>") || binding.path.starts_with("<Joystick>") ||
                                 binding.path.starts_with("<Pen>");
            // The check works both ways: a binding for a known device that fails to resolve is an
            // error, and so is a foreign one that claims to be usable.
            EXPECT_EQ(binding.Usable, !foreign) << binding.path;
        }
    }
    EXPECT_EQ(static_cast<int>(ids.size()), count);
}

// With the mask on the "Touch" group, a key bound to Move under another group must have no effect.
// The mask is set before Enable, so the actions never run unfiltered.
TEST(PlayerInputActionsDocument, TouchOnlyDeviceHasNoMoveControl) {
    InputSystem::Reset();
    PlayerInputActions actions;
    actions.SetBindingMask(engine::InputBindingMask::FromGroup("Touch"));
    actions.Enable();
    InputSystem::HandleEvent(Key(SDL_SCANCODE_W, true));
    EXPECT_EQ(actions.Player().Move()->ReadValueVector2(), glm::vec2(0.0f));
    InputSystem::HandleEvent(Key(SDL_SCANCODE_W, false));
    engine::InputAction* found = nullptr;
    engine::InputBindingMask tap;
    tap.path = "<Touchscreen>/primaryTouch/tap";
    // The search goes by path alone, since no other field of the mask is set. It returns the
    // binding's index and hands back the owning action through `found`.
    EXPECT_EQ(actions.FindBinding(tap, found), 2);
    EXPECT_EQ(found, actions.Player().Fire());
    InputSystem::Reset();
}

// The first text isn't valid JSON; the second parses but lacks required parts. Both must end the
// same way: an error in the log and an actions object that exists but is not valid, so callers can
// go on polling and read zeros.
TEST(PlayerInputActionsDocument, BrokenDocumentLogsAnErrorAndSteersNothing) {
    InputSystem::Reset();
    const std::vector<std::string> documents = {
        "{ \"maps\": [",
        R"({"maps": [{"name": "Player", "actions": [{"name": "Move"}]}]})",   // no "UI" map, missing actions
    };
    for (const std::string& text : documents) {
        // Declared before the reader, so that an error logged while the reader is built is caught
        // as well.
        ExpectLog expect(LogLevel::Error, "Error: the input actions");
        InputReader reader(text);
        reader.EnablePlayerActions();
        ASSERT_NE(reader.GetInputActions(), nullptr);
        EXPECT_FALSE(reader.GetInputActions()->IsValid());
        InputSystem::HandleEvent(Key(SDL_SCANCODE_W, true));
        EXPECT_EQ(reader.GetDirection(), glm::vec2(0.0f));
        EXPECT_FALSE(reader.IsJumpKeyPressed());
        // The key is let go before the next document's turn, as InputSystem is not reset between
        // passes.
        InputSystem::HandleEvent(Key(SDL_SCANCODE_W, false));
        // The second document does name a "Move" action, yet it can't be found: a document that
        // fails the check is not used in part.
        EXPECT_EQ(reader.GetInputActions()->FindAction("Move"), nullptr);
        EXPECT_EQ(reader.GetInputActions()->GamepadScheme(), nullptr);
    }
    InputSystem::Reset();
}

}  // namespace
