/*
 * Answers polls of the move, look and jump state and passes the action set's callbacks on as
 * events. EnablePlayerActions must run first: it builds the set and registers this reader, and
 * until then the getters give zero or false and no callback arrives. The On methods then forward
 * values directly, or react only to certain phases and, for a click, to the mouse.
 */
#include "game/actors/input/InputReader.h"

#include "engine/input/InputSystem.h"
#include "engine/physics/Physics.h"
#include "game/actors/input/MouseRay.h"

#include <string_view>

namespace kuvo {

namespace {

// The accessor comes in as a member pointer, so Move and Look share these null checks. Zero comes
// back both before the set exists and when its document could not be bound.
glm::vec2 ReadVector(const PlayerInputActions* actions, engine::InputAction* (PlayerActions::*which)() const) {
    if (actions == nullptr) return glm::vec2(0.0f);
    const engine::InputAction* action = (actions->Player().*which)();
    return action != nullptr ? action->ReadValueVector2() : glm::vec2(0.0f);
}

}  // namespace

glm::vec2 InputReader::GetDirection() const { return ReadVector(inputActions.get(), &PlayerActions::Move); }

glm::vec2 InputReader::GetLookDirection() const { return ReadVector(inputActions.get(), &PlayerActions::Look); }

bool InputReader::IsJumpKeyPressed() const {
    if (!inputActions) return false;
    const engine::InputAction* jump = inputActions->Player().Jump();
    return jump != nullptr && jump->IsPressed();
}

void InputReader::EnablePlayerActions() {
    if (!inputActions) {
        inputActions = hasOverride ? std::make_unique<PlayerInputActions>(documentOverride)
                                   : std::make_unique<PlayerInputActions>();
        // Registering only on creation is enough, since the receiver stays listed while the set is
        // disabled and enabled again.
        inputActions->Player().SetCallbacks(this);
    }
    inputActions->Enable();
}

bool InputReader::IsDeviceMouse(const InputContext& context) {
    // MOUSE_DEVICE is a plain char pointer; the string_view makes this compare characters, not
    // addresses.
    return std::string_view(context.control.DeviceName()) == MOUSE_DEVICE;
}

void InputReader::OnMove(const InputContext& context) { Move.Invoke(context.ReadValueVector2()); }

void InputReader::OnLook(const InputContext& context) { Look.Invoke(context.ReadValueVector2(), IsDeviceMouse(context)); }

void InputReader::OnFire(const InputContext& context) {
    // Only a mouse press picks in the world; taps and triggers raise nothing here.
    if (context.phase != engine::InputActionPhase::Started || !IsDeviceMouse(context)) return;
    glm::vec3 origin, direction;
    if (!TryGetMainCameraRay(engine::InputSystem::GetDevices().GetMousePosition(), origin, direction)) return;
    engine::RaycastHit hit;
    // The hit is a local passed by reference, so a Click handler that wants to keep it must copy
    // it.
    if (engine::Physics::Raycast(origin, direction, hit, CLICK_RAY_DISTANCE)) Click.Invoke(hit);
}

void InputReader::OnMouseControlCamera(const InputContext& context) {
    // Performed is ignored, so holding the button does not raise the enable event a second time.
    if (context.phase == engine::InputActionPhase::Started) EnableMouseControlCamera.Invoke();
    else if (context.phase == engine::InputActionPhase::Canceled) DisableMouseControlCamera.Invoke();
}

void InputReader::OnRun(const InputContext& context) {
    if (context.phase == engine::InputActionPhase::Started) Dash.Invoke(true);
    else if (context.phase == engine::InputActionPhase::Canceled) Dash.Invoke(false);
}

void InputReader::OnJump(const InputContext& context) {
    if (context.phase == engine::InputActionPhase::Started) Jump.Invoke(true);
    else if (context.phase == engine::InputActionPhase::Canceled) Jump.Invoke(false);
}

}  // namespace kuvo
