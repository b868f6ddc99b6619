/*
 * Feeds SDL events to InputSystem and checks what the actions of a small JSON document make of
 * them. The fixture reads the document, looks up its four actions, plugs in a gamepad and enables
 * the set; an event passed to Send then updates values and runs callbacks before it returns.
 * PhaseLog records those callbacks in order, so a test can compare phases as well as values. The
 * later tests send no events: they check which documents are refused, with what message, and which
 * control paths resolve.
 */
#include "engine/input/InputActionAsset.h"
#include "engine/input/InputSystem.h"

#include "tests/engine/input/InputTestEvents.h"
#include "tests/support/ExpectLog.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using engine::InputAction;
using engine::InputActionAsset;
using engine::InputActionCallbackContext;
using engine::InputActionPhase;
using engine::InputSystem;
using engine::LogLevel;
using testing_support::ExpectLog;
using namespace input_test;

namespace {

// A small set in the shape of the game's document: a stick plus a WASD composite, a button
// bound to a key and a gamepad button, a pass-through pointer position, and bindings of
// devices we don't have.
constexpr const char* DOCUMENT = R"({
  "name": "Test",
  "maps": [{
    "name": "Player", "id": "m1",
    "actions": [
      {"name": "Move", "type": "Value", "id": "a1", "expectedControlType": "Vector2", "initialStateCheck": true},
      {"name": "Jump", "type": "Button", "id": "a2", "expectedControlType": "Button", "initialStateCheck": false},
      {"name": "Fire", "type": "Button", "id": "a3", "expectedControlType": "Button", "initialStateCheck": false},
      {"name": "Point", "type": "PassThrough", "id": "a4", "expectedControlType": "Vector2", "initialStateCheck": true}
    ],
    "bindings": [
      {"name": "", "id": "b1", "path": "<Gamepad>/leftStick", "groups": ";Gamepad", "action": "Move", "isComposite": false, "isPartOfComposite": false},
      {"name": "WASD", "id": "b2", "path": "Dpad", "groups": "", "action": "Move", "isComposite": true, "isPartOfComposite": false},
      {"name": "up", "id": "b3", "path": "<Keyboard>/w", "groups": ";Keyboard&Mouse", "action": "Move", "isComposite": false, "isPartOfComposite": true},
      {"name": "up", "id": "b4", "path": "<Keyboard>/upArrow", "groups": ";Keyboard&Mouse", "action": "Move", "isComposite": false, "isPartOfComposite": true},
      {"name": "down", "id": "b5", "path": "<Keyboard>/s", "groups": ";Keyboard&Mouse", "action": "Move", "isComposite": false, "isPartOfComposite": true},
      {"name": "left", "id": "b6", "path": "<Keyboard>/a", "groups": ";Keyboard&Mouse", "action": "Move", "isComposite": false, "isPartOfComposite": true},
      {"name": "right", "id": "b7", "path": "<Keyboard>/d", "groups": ";Keyboard&Mouse", "action": "Move", "isComposite": false, "isPartOfComposite": true},
      {"name": "", "id": "b8", "path": "<XRController>/{Primary2DAxis}", "groups": "XR", "action": "Move", "isComposite": false, "isPartOfComposite": false},
      {"name": "", "id": "b9", "path": "<Joystick>/stick", "groups": "Joystick", "action": "Move", "isComposite": false, "isPartOfComposite": false},
      {"name": "", "id": "b10", "path": "<Keyboard>/space", "groups": "", "action": "Jump", "isComposite": false, "isPartOfComposite": false},
      {"name": "", "id": "b11", "path": "<Gamepad>/buttonSouth", "groups": "", "action": "Jump", "isComposite": false, "isPartOfComposite": false},
      {"name": "", "id": "b12", "path": "<Mouse>/leftButton", "groups": ";Keyboard&Mouse", "action": "Fire", "isComposite": false, "isPartOfComposite": false},
      {"name": "", "id": "b13", "path": "<Touchscreen>/primaryTouch/tap", "groups": ";Touch", "action": "Fire", "isComposite": false, "isPartOfComposite": false},
      {"name": "", "id": "b14", "path": "<Mouse>/position", "groups": "Keyboard&Mouse", "action": "Point", "isComposite": false, "isPartOfComposite": false}
    ]
  }],
  "controlSchemes": [
    {"name": "Keyboard&Mouse", "bindingGroup": "Keyboard&Mouse", "devices": [{"devicePath": "<Keyboard>", "isOptional": false, "isOR": false}]},
    {"name": "Gamepad", "bindingGroup": "Gamepad", "devices": [{"devicePath": "<Gamepad>", "isOptional": false, "isOR": false}]}
  ]
})";

constexpr SDL_JoystickID PAD = 7;

// Writes one entry for each callback, such as "started Keyboard", in the order they arrive. The
// listeners hold this log's address, so it must not be copied or moved after Attach. phases is
// declared after entries and is therefore destroyed first, while entries still exists.
struct PhaseLog {
    std::vector<std::string> entries;
    std::vector<engine::Subscription> phases;
    void Attach(InputAction& action) {
        phases.push_back(action.started.AddListener([this](const InputActionCallbackContext& c) { Add("started", c); }));
        phases.push_back(action.performed.AddListener([this](const InputActionCallbackContext& c) { Add("performed", c); }));
        phases.push_back(action.canceled.AddListener([this](const InputActionCallbackContext& c) { Add("canceled", c); }));
    }
    void Add(const char* phase, const InputActionCallbackContext& c) {
        entries.push_back(std::string(phase) + " " + c.control.DeviceName());
    }
};

class InputActionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        InputSystem::Reset();
        std::string error;
        asset = InputActionAsset::FromJson(DOCUMENT, error);
        ASSERT_NE(asset, nullptr) << error;
        move = asset->FindAction("Player/Move");
        jump = asset->FindAction("Jump");
        fire = asset->FindAction("Fire");
        point = asset->FindAction("a4");
        ASSERT_TRUE(move && jump && fire && point);
        InputSystem::GetDevices().AddGamepad(PAD);
        asset->Enable();
    }
    // The set goes before the input system is reset, so the next test starts with neither actions
    // nor devices from this one. Listeners local to a test body are already gone by now.
    void TearDown() override {
        asset.reset();
        InputSystem::Reset();
    }
    static void Send(const SDL_Event& e) { InputSystem::HandleEvent(e); }

    std::unique_ptr<InputActionAsset> asset;
    // These four point into asset and must not be used once it has been reset.
    InputAction* move = nullptr;
    InputAction* jump = nullptr;
    InputAction* fire = nullptr;
    InputAction* point = nullptr;
};

TEST_F(InputActionsTest, KeyboardCompositeGivesUnitDirections) {
    struct Case {
        std::vector<SDL_Scancode> held;
        glm::vec2 expected;
    };
    // 1 / sqrt(2): up plus right is (1, 1), of length 1.414, and scaling that back to length 1
    // gives 0.7071 on each axis.
    const float d = 0.70710677f;
    const std::vector<Case> cases = {
        {{SDL_SCANCODE_W}, {0, 1}},
        {{SDL_SCANCODE_UP}, {0, 1}},
        {{SDL_SCANCODE_W, SDL_SCANCODE_UP}, {0, 1}},      // two keys of one part count once
        {{SDL_SCANCODE_S}, {0, -1}},
        {{SDL_SCANCODE_A}, {-1, 0}},
        {{SDL_SCANCODE_W, SDL_SCANCODE_D}, {d, d}},       // diagonals stay unit length
        {{SDL_SCANCODE_A, SDL_SCANCODE_D}, {0, 0}},       // opposite keys cancel
        {{}, {0, 0}},
    };
    for (const Case& c : cases) {
        for (SDL_Scancode key : c.held) Send(Key(key, true));
        const glm::vec2 value = move->ReadValueVector2();
        EXPECT_NEAR(value.x, c.expected.x, 1e-5f) << "keys held: " << c.held.size();
        EXPECT_NEAR(value.y, c.expected.y, 1e-5f) << "keys held: " << c.held.size();
        for (SDL_Scancode key : c.held) Send(Key(key, false));
        EXPECT_EQ(move->ReadValueVector2(), glm::vec2(0.0f));
    }
}

TEST_F(InputActionsTest, MovePhasesFollowTheValue) {
    PhaseLog log;
    log.Attach(*move);
    // The value goes (1, 0), (0.707, 0.707), (1, 0), (0, 0). The first change starts and performs,
    // each further nonzero value performs again, and the return to zero cancels. That makes five
    // entries, since the repeat adds none.
    Send(Key(SDL_SCANCODE_D, true));
    Send(Key(SDL_SCANCODE_D, true));      // key repeat changes nothing
    Send(Key(SDL_SCANCODE_W, true));
    Send(Key(SDL_SCANCODE_W, false));
    Send(Key(SDL_SCANCODE_D, false));
    EXPECT_EQ(log.entries, (std::vector<std::string>{"started Keyboard", "performed Keyboard", "performed Keyboard",
                                                     "performed Keyboard", "canceled Keyboard"}));
    EXPECT_EQ(move->GetPhase(), InputActionPhase::Waiting);
}

TEST_F(InputActionsTest, GamepadStickDrivesMoveWithDeadZoneAndUpIsPositive) {
    // 2000 of 32767 is about 0.06 of full travel, which must read as exactly zero so that a stick
    // at rest doesn't move anything.
    Send(Axis(PAD, SDL_CONTROLLER_AXIS_LEFTX, 2000));      // resting noise
    EXPECT_EQ(move->ReadValueVector2(), glm::vec2(0.0f));
    Send(Axis(PAD, SDL_CONTROLLER_AXIS_LEFTX, 0));
    // SDL's stick Y axis grows downwards, so the most negative value is fully up, while the
    // action's Y is positive for up.
    Send(Axis(PAD, SDL_CONTROLLER_AXIS_LEFTY, -32768));    // pushed up
    EXPECT_NEAR(move->ReadValueVector2().y, 1.0f, 1e-5f);
    EXPECT_NEAR(move->ReadValueVector2().x, 0.0f, 1e-5f);
    Send(Axis(PAD, SDL_CONTROLLER_AXIS_LEFTY, 0));
    // Half travel is about 0.5 raw. The range 0.3 to 0.6 leaves room for the dead zone's rescaling
    // without fixing its exact curve.
    Send(Axis(PAD, SDL_CONTROLLER_AXIS_LEFTX, 16384));     // half right, past the dead zone
    EXPECT_GT(move->ReadValueVector2().x, 0.3f);
    EXPECT_LT(move->ReadValueVector2().x, 0.6f);
}

TEST_F(InputActionsTest, StrongestControlWinsAndUnpluggingCancels) {
    PhaseLog log;
    log.Attach(*move);
    Send(Key(SDL_SCANCODE_A, true));
    // 8000 of 32767 is about 0.24 against the key's 1. The value stays exactly (-1, 0), so the
    // controls compete by strength and are not added up.
    Send(Axis(PAD, SDL_CONTROLLER_AXIS_LEFTX, 8000));      // weaker than the key
    EXPECT_EQ(move->ReadValueVector2(), glm::vec2(-1.0f, 0.0f));
    Send(Key(SDL_SCANCODE_A, false));
    EXPECT_GT(move->ReadValueVector2().x, 0.0f);           // the stick takes over
    // Removing the pad with its stick still deflected must act like letting go, or the action
    // would keep the last value. The cancel names the gamepad, because the stick had taken over
    // from the key.
    Send(PadRemoved(PAD));
    EXPECT_EQ(InputSystem::GetDevices().GetGamepadCount(), 0);
    EXPECT_EQ(move->ReadValueVector2(), glm::vec2(0.0f));
    ASSERT_FALSE(log.entries.empty());
    EXPECT_EQ(log.entries.back(), "canceled Gamepad");
}

TEST_F(InputActionsTest, ButtonStartsOnPressAndCancelsOnRelease) {
    PhaseLog log;
    log.Attach(*jump);
    Send(Key(SDL_SCANCODE_SPACE, true));
    Send(PadButton(PAD, SDL_CONTROLLER_BUTTON_A, true));   // a second control while held: nothing new
    Send(Key(SDL_SCANCODE_SPACE, false));
    EXPECT_TRUE(jump->IsPressed());
    Send(PadButton(PAD, SDL_CONTROLLER_BUTTON_A, false));
    // The gamepad button was let go last, yet the cancel names the keyboard, the control that
    // started the press.
    EXPECT_EQ(log.entries, (std::vector<std::string>{"started Keyboard", "performed Keyboard", "canceled Keyboard"}));
}

TEST_F(InputActionsTest, ButtonHeldWhenEnabledWaitsForRelease) {
    asset->Disable();
    // The key goes down while the set is off, so it is already held when Enable runs. Jump has
    // initialStateCheck false and must not start from that; it takes a release and a new press.
    Send(Key(SDL_SCANCODE_SPACE, true));
    PhaseLog log;
    log.Attach(*jump);
    asset->Enable();
    EXPECT_TRUE(log.entries.empty());
    Send(Key(SDL_SCANCODE_SPACE, false));
    Send(Key(SDL_SCANCODE_SPACE, true));
    EXPECT_EQ(log.entries, (std::vector<std::string>{"started Keyboard", "performed Keyboard"}));
    asset->Disable();   // disabling a held button cancels it
    EXPECT_EQ(log.entries.back(), "canceled Keyboard");
}

TEST_F(InputActionsTest, MouseEventsSynthesisedFromTouchAreNotCounted) {
    PhaseLog log;
    log.Attach(*fire);
    // SDL also sends mouse events for touches, marked with SDL_TOUCH_MOUSEID. Fire is bound to
    // both the left mouse button and the touch tap, so counting them could fire twice for one
    // touch. They must not even make a mouse appear among the devices.
    Send(MouseButton(SDL_BUTTON_LEFT, true, 5, 5, SDL_TOUCH_MOUSEID));
    Send(MouseMotion(50, 50, SDL_TOUCH_MOUSEID));
    EXPECT_TRUE(log.entries.empty());
    EXPECT_FALSE(InputSystem::GetDevices().Has(engine::InputDeviceKind::Mouse));
    Send(MouseButton(SDL_BUTTON_LEFT, true));
    EXPECT_EQ(log.entries, (std::vector<std::string>{"started Mouse", "performed Mouse"}));
}

TEST_F(InputActionsTest, TouchTapPressesAndReleasesFireAtOnce) {
    PhaseLog log;
    log.Attach(*fire);
    Send(Finger(SDL_FINGERDOWN, 0.5f, 0.5f, 1000));
    EXPECT_TRUE(log.entries.empty());                     // a tap counts when the finger lifts
    // Up 100 ms after down is a tap. Nothing is held afterwards, so press and release both happen
    // within this one event.
    Send(Finger(SDL_FINGERUP, 0.5f, 0.5f, 1100));
    EXPECT_EQ(log.entries, (std::vector<std::string>{"started Touchscreen", "performed Touchscreen", "canceled Touchscreen"}));
    log.entries.clear();
    Send(Finger(SDL_FINGERDOWN, 0.5f, 0.5f, 2000));
    Send(Finger(SDL_FINGERUP, 0.5f, 0.5f, 2600));         // held too long: no tap
    EXPECT_TRUE(log.entries.empty());
}

TEST_F(InputActionsTest, PassThroughPerformsOnEveryChange) {
    PhaseLog log;
    log.Attach(*point);
    Send(MouseMotion(10, 20));
    // The same position again is no change. Being pass-through, the action reports performed
    // alone, with no started or canceled around it.
    Send(MouseMotion(10, 20));
    Send(MouseMotion(30, 20));
    EXPECT_EQ(log.entries, (std::vector<std::string>{"performed Mouse", "performed Mouse"}));
}

TEST_F(InputActionsTest, BindingMaskLimitsToOneScheme) {
    // The W key's binding is in the Keyboard&Mouse group, so the mask shuts it out. The stick
    // still works, and its axis at the positive end means down, near -1.
    asset->SetBindingMask(engine::InputBindingMask::FromGroup("Gamepad"));
    Send(Key(SDL_SCANCODE_W, true));
    EXPECT_EQ(move->ReadValueVector2(), glm::vec2(0.0f));
    Send(Axis(PAD, SDL_CONTROLLER_AXIS_LEFTY, 32767));
    EXPECT_LT(move->ReadValueVector2().y, -0.9f);
}

TEST_F(InputActionsTest, CallbackThatDestroysTheSetIsSafe) {
    // The set is destroyed from inside HandleEvent, while its own action is calling listeners, so
    // the dispatch must not touch the action afterwards. The started handle also outlives the
    // action it listens to. The later key release finds no set to update.
    engine::Subscription started = move->started.AddListener([this](const InputActionCallbackContext&) { asset.reset(); });
    Send(Key(SDL_SCANCODE_W, true));
    EXPECT_EQ(asset, nullptr);
    Send(Key(SDL_SCANCODE_W, false));
}

TEST(InputActionAssetReading, UnsupportedDevicesAreReadAndIgnoredWithOneWarning) {
    ExpectLog log;
    std::string error;
    auto asset = InputActionAsset::FromJson(DOCUMENT, error);
    ASSERT_NE(asset, nullptr);
    EXPECT_EQ(log.Count(LogLevel::Warning, "can't deliver"), 1);
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 1);
    // The names come sorted, not in document order, where the XR binding stands first.
    EXPECT_EQ(asset->GetIgnoredDevices(), (std::vector<std::string>{"Joystick", "XRController"}));
    // The list keeps the bindings of ignored devices, so its size matches the document's 14
    // entries.
    EXPECT_EQ(asset->GetActionMaps()[0]->GetBindings().size(), 14u);
    InputAction* found = nullptr;
    // Just the path is set, so the search goes by path alone. The result is a position counted
    // from 0, and the action that owns the binding comes back through found.
    engine::InputBindingMask mask;
    mask.path = "<Keyboard>/upArrow";
    EXPECT_EQ(asset->FindBinding(mask, found), 3);   // leftStick, WASD, w, upArrow
    EXPECT_EQ(found, asset->FindAction("Move"));
    EXPECT_EQ(asset->FindControlSchemeIndex("Gamepad"), 1);
}

TEST(InputActionAssetReading, BrokenDocumentsGiveAnErrorNotACrash) {
    // The faults range from text that isn't JSON, through wrong types and missing members, to an
    // unknown action type and a name used twice. An action's type may be left out, so the rows
    // without one fail for another reason.
    const std::vector<std::string> broken = {
        "",
        "{ not json",
        "[]",
        R"({"name": "x"})",
        R"({"maps": {}})",
        R"({"maps": [{"actions": []}]})",
        R"({"maps": [{"name": "P", "actions": [{"name": 5}]}]})",
        R"({"maps": [{"name": "P", "actions": [{"name": "A", "type": "Lever"}]}]})",
        R"({"maps": [{"name": "P", "actions": [{"name": "A"}, {"name": "A"}]}]})",
        R"({"maps": [{"name": "P", "actions": [], "bindings": [{"path": 3}]}]})",
        R"({"maps": [{"name": "P", "actions": [], "bindings": ["x"]}]})",
        R"({"maps": [{"name": "P", "actions": [{"name": "A", "initialStateCheck": "yes"}]}]})",
        R"({"maps": [], "controlSchemes": [{"name": "K", "devices": [{"isOptional": true}]}]})",
    };
    for (const std::string& text : broken) {
        std::string error;
        EXPECT_EQ(InputActionAsset::FromJson(text, error), nullptr) << text;
        EXPECT_FALSE(error.empty()) << text;
    }
}

// The document is read by the content reader: its first problem names the member's path, as a
// problem of any other authored file does.
TEST(InputActionAssetReading, TheFirstProblemNamesItsMember) {
    // Indexes in the paths count from 0. Where a document has two faults, as in the row with both
    // Lever and the name 5, the one that comes first in the text is reported.
    const std::vector<std::pair<std::string, std::string>> cases = {
        {"[]", "input actions: file is not a JSON object"},
        {R"({"name": "x"})", "input actions: maps is missing"},
        {R"({"maps": [{"name": "P", "actions": [{"name": "A"}, {"name": 5}]}]})",
         "input actions: maps[0].actions[1].name is not a text"},
        {R"({"maps": [{"name": "P", "actions": [{"name": "A", "type": "Lever"}, {"name": 5}]}]})",
         "input actions: maps[0].actions[0].type names no action type: Lever"},
        {R"({"maps": [{"name": "P", "actions": [], "bindings": [{"name": "b"}, "x"]}]})",
         "input actions: maps[0].bindings[0].path is missing"},
        {R"({"maps": [], "controlSchemes": [{"name": "K", "devices": [{"isOptional": true}]}]})",
         "input actions: controlSchemes[0].devices[0].devicePath is missing"},
    };
    for (const auto& [text, expected] : cases) {
        std::string error;
        EXPECT_EQ(InputActionAsset::FromJson(text, error), nullptr) << text;
        EXPECT_EQ(error, expected) << text;
    }
}

// Names from the document that a warning or an error quotes are cut short.
TEST(InputActionAssetReading, QuotedNamesAreCutShort) {
    // An unknown control is just a warning and the document still loads, while an unknown action
    // type refuses it. Both messages quote the name, and its 100,000 characters must not reach the
    // log or the error in full.
    const std::string huge(100'000, 'k');
    ExpectLog log;
    std::string error;
    const std::string document = R"({"maps": [{"name": "P", "actions": [{"name": "A"}], "bindings": [{"path": ")" + huge
                               + R"(", "action": "A"}]}]})";
    ASSERT_NE(InputActionAsset::FromJson(document, error), nullptr) << error;
    ASSERT_EQ(log.Count(LogLevel::Warning, "unknown control"), 1);
    for (const auto& [level, message] : log.Messages()) EXPECT_LT(message.size(), 200u) << message.substr(0, 200);

    const std::string badType = R"({"maps": [{"name": "P", "actions": [{"name": "A", "type": ")" + huge + R"("}]}]})";
    EXPECT_EQ(InputActionAsset::FromJson(badType, error), nullptr);
    EXPECT_LT(error.size(), 200u);
}

TEST(InputControlPaths, ResolveWhatSdlDelivers) {
    using engine::ControlPathStatus;
    using engine::ResolveControlPath;
    struct Case {
        const char* path;
        ControlPathStatus status;
    };
    // Ok is for a path that resolves, UnsupportedDevice for a device name that is recognised but
    // can't be used, and Unknown for a key or part that doesn't exist. A device without its angle
    // brackets and an empty path count as Unknown too.
    const std::vector<Case> cases = {
        {"<Keyboard>/shift", ControlPathStatus::Ok}, {"<Keyboard>/f", ControlPathStatus::Ok},
        {"<Keyboard>/rightShift", ControlPathStatus::Ok}, {"<Mouse>/scroll", ControlPathStatus::Ok},
        {"<Pointer>/delta", ControlPathStatus::Ok}, {"<Touchscreen>/touch*/press", ControlPathStatus::Ok},
        {"<Gamepad>/rightStick/left", ControlPathStatus::Ok}, {"<Gamepad>/dpad", ControlPathStatus::Ok},
        {"<Gamepad>/rightTrigger", ControlPathStatus::Ok}, {"*/{Submit}", ControlPathStatus::Ok},
        {"<Pen>/tip", ControlPathStatus::UnsupportedDevice}, {"<XRController>/trigger", ControlPathStatus::UnsupportedDevice},
        {"<Joystick>/{Hatswitch}", ControlPathStatus::UnsupportedDevice},
        {"<Keyboard>/nosuchkey", ControlPathStatus::Unknown}, {"Keyboard/w", ControlPathStatus::Unknown},
        {"<Gamepad>/leftStick/sideways", ControlPathStatus::Unknown}, {"", ControlPathStatus::Unknown},
    };
    for (const Case& c : cases) EXPECT_EQ(ResolveControlPath(c.path).Status, c.status) << c.path;
}

}  // namespace
