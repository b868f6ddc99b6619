/*
 * Turns the state of bound controls into an action's value, phase and events. Enable registers the
 * action with the input system; Evaluate then reads the strongest control through ReadControls,
 * compares it with the current phase and value, and calls Raise for what changed. Receivers may
 * disable or destroy the action while it is raising, so code that goes on after a raise first
 * checks a shared flag that outlives the action.
 */
#include "engine/input/InputAction.h"

#include "engine/input/InputActionAsset.h"
#include "engine/input/InputActionMap.h"
#include "engine/input/InputDevices.h"
#include "engine/input/InputSystem.h"

namespace engine {

namespace {

// A composite's part counts as pressed at the same actuation as a button, 0.5.
constexpr float COMPOSITE_PART_PRESS = InputAction::PRESS_POINT;

// The other usable kind is "1DAxis", which ReadComposite handles in its else branch; a new kind
// needs a case there as well as in IsKnownComposite.
bool IsTwoDimensionalComposite(const std::string& kind) {
    return kind == "2DVector" || kind == "Dpad";
}

}  // namespace

bool InputActionCallbackContext::ReadValueAsButton() const {
    // Measures the length of the whole vector, not one axis: (0.4, 0.4) is about 0.57 long and
    // counts as pressed, though neither axis reaches 0.5.
    return glm::length(value) >= InputAction::PRESS_POINT;
}

InputAction::~InputAction() {
    *alive = false;
    // The flag above is cleared for any Evaluate or Disable of this action still on the call
    // stack; each holds its own copy of the pointer. No Canceled is raised from here.
    if (enabled) InputSystem::Unregister(this);
}

void InputAction::Enable() {
    if (enabled) return;
    enabled = true;
    phase = InputActionPhase::Waiting;
    value = glm::vec2(0.0f);
    lastControl = {};
    // Registered before the first evaluation, since a receiver called from it may already disable
    // the action again.
    InputSystem::Register(this);
    const InputDevices& devices = InputSystem::GetDevices();
    if (initialStateCheck) {
        // Started and Performed can thus be raised inside Enable when the control is already held.
        Evaluate(devices);
        return;
    }
    // A control already actuated when the action is enabled doesn't count until it lets go.
    InputControl control;
    const ControlValue current = ReadControls(devices, control);
    // PassThrough takes the present value as its baseline, so only a later change is raised. The
    // other types stay silent until Evaluate has seen the controls at zero.
    if (type == InputActionType::PassThrough) value = current.Value;
    else waitForRelease = current.Magnitude() > 0.0f;
}

void InputAction::Disable() {
    if (!enabled) return;
    enabled = false;
    waitForRelease = false;
    InputSystem::Unregister(this);
    // A PassThrough action stays in Performed after its first change, so disabling it raises a
    // Canceled, which Evaluate never does for that type.
    const bool inProgress = phase == InputActionPhase::Started || phase == InputActionPhase::Performed;
    // Zeroed before the raise, so receivers of the cancel read a value of zero.
    value = glm::vec2(0.0f);
    if (inProgress) {
        const std::shared_ptr<bool> token = alive;
        Raise(InputActionPhase::Canceled, lastControl);
        // The receiver destroyed this action; touching `phase` now would write to freed memory.
        if (!*token) return;
    }
    phase = InputActionPhase::Disabled;
}

// Combines the parts that directly follow the composite in the map's binding list; the first
// binding that is not a part ends the run. The returned device is None when no part is pressed,
// and outControl is then left as it was.
ControlValue InputAction::ReadComposite(const InputDevices& devices, size_t compositeIndex, InputControl& outControl) const {
    const std::vector<InputBinding>& bindings = map->bindings;
    const InputActionAsset* asset = map->asset;
    float up = 0.0f, down = 0.0f, left = 0.0f, right = 0.0f, negative = 0.0f, positive = 0.0f;
    InputDeviceKind device = InputDeviceKind::None;
    for (size_t i = compositeIndex + 1; i < bindings.size() && bindings[i].isPartOfComposite; ++i) {
        const InputBinding& part = bindings[i];
        // The binding mask is applied to each part, not to the composite itself, so a mask can
        // leave a composite with only some of its parts.
        if (!part.Usable || (asset != nullptr && !asset->IsBindingActive(part))) continue;
        const ControlValue read = devices.Read(part.Control);
        if (asset != nullptr && !asset->IsDeviceAllowed(read.Device)) continue;
        // Composite parts are digital: a part is either pressed or not.
        const float pressed = read.Magnitude() >= COMPOSITE_PART_PRESS ? 1.0f : 0.0f;
        // The first pressed part in binding order names the control and device for the whole
        // composite.
        if (pressed > 0.0f && device == InputDeviceKind::None) {
            device = read.Device;
            outControl = {read.Device, part.path};
        }
        // Taking the maximum lets several parts share a direction: two pressed "up" parts give 1,
        // not 2.
        if (part.name == "up") up = std::max(up, pressed);
        else if (part.name == "down") down = std::max(down, pressed);
        else if (part.name == "left") left = std::max(left, pressed);
        else if (part.name == "right") right = std::max(right, pressed);
        else if (part.name == "negative") negative = std::max(negative, pressed);
        else if (part.name == "positive") positive = std::max(positive, pressed);
    }
    const InputBinding& composite = bindings[compositeIndex];
    ControlValue result{{0.0f, 0.0f}, device};
    if (IsTwoDimensionalComposite(composite.path)) {
        // Opposite parts cancel out: left and right together give 0. Up and right give (1, 1),
        // about 1.41 long, which is scaled below to about (0.71, 0.71).
        result.Value = {right - left, up - down};
        const float length = glm::length(result.Value);
        if (length > 1.0f) result.Value /= length;   // diagonals are unit length
    } else {
        result.Value.x = positive - negative;         // "1DAxis"
    }
    return result;
}

// Picks one reading among all the action's bindings; readings are never added up. When nothing is
// actuated, outControl keeps what the caller put in, which is how Evaluate can see a device of
// None.
ControlValue InputAction::ReadControls(const InputDevices& devices, InputControl& outControl) const {
    ControlValue best;
    if (map == nullptr) return best;
    const std::vector<InputBinding>& bindings = map->bindings;
    const InputActionAsset* asset = map->asset;
    // The strongest control wins; on a tie the earlier binding keeps it.
    for (int index : bindingIndices) {
        const InputBinding& binding = bindings[static_cast<size_t>(index)];
        if (binding.isPartOfComposite) continue;
        ControlValue read;
        InputControl control;
        if (binding.isComposite) {
            // No mask check here, because ReadComposite makes it part by part.
            if (!binding.Usable) continue;
            read = ReadComposite(devices, static_cast<size_t>(index), control);
        } else {
            if (!binding.Usable || (asset != nullptr && !asset->IsBindingActive(binding))) continue;
            read = devices.Read(binding.Control);
            if (asset != nullptr && !asset->IsDeviceAllowed(read.Device)) continue;
            control = {read.Device, binding.path};
        }
        if (read.Magnitude() > best.Magnitude()) {
            best = read;
            outControl = control;
        }
    }
    return best;
}

// The phase is set before the receivers run, so they see the new one on the action too. The
// context holds its own copy of the value, and no member is read after the invoke, as a receiver
// may have destroyed the action.
void InputAction::Raise(InputActionPhase newPhase, const InputControl& control) {
    phase = newPhase;
    InputActionCallbackContext context{newPhase, value, control, this};
    switch (newPhase) {
        case InputActionPhase::Started: started.Invoke(context); break;
        case InputActionPhase::Performed: performed.Invoke(context); break;
        case InputActionPhase::Canceled: canceled.Invoke(context); break;
        default: break;
    }
}

void InputAction::Evaluate(const InputDevices& devices) {
    if (!enabled) return;
    InputControl control;
    const ControlValue current = ReadControls(devices, control);
    const float magnitude = current.Magnitude();
    const std::shared_ptr<bool> token = alive;
    // Each raise may disable or destroy this action; stop as soon as it does.
    const auto raise = [&](InputActionPhase p) {
        Raise(p, control);
        // The flag must be tested first: `enabled` is a member and can't be read once the action
        // is gone.
        return *token && enabled;
    };

    if (waitForRelease) {
        // Needs a full release to zero, not just a drop below the press point: a trigger eased
        // from 0.8 to 0.3 is still waited for.
        if (magnitude > 0.0f) return;
        waitForRelease = false;
    }
    const bool inProgress = phase == InputActionPhase::Started || phase == InputActionPhase::Performed;
    switch (type) {
        case InputActionType::Button: {
            // With readings of 0.2, 0.6, 0.7 and 0.4, the first raises nothing, the second Started
            // and Performed, the third only updates the value, and the fourth raises Canceled with
            // 0.4.
            const bool pressed = magnitude >= PRESS_POINT;
            if (!inProgress && pressed) {
                value = current.Value;
                lastControl = control;
                if (!raise(InputActionPhase::Started)) return;
                raise(InputActionPhase::Performed);
            } else if (inProgress && !pressed) {
                value = current.Value;
                // By now the reading may name no control or a weaker one, so the cancel reports
                // the control that made the press.
                control = lastControl;
                if (!raise(InputActionPhase::Canceled)) return;
                // Canceled lasts only while its receivers run; the next press needs a phase that
                // is not in progress.
                phase = InputActionPhase::Waiting;
            } else {
                value = current.Value;
            }
            break;
        }
        case InputActionType::Value: {
            // Any actuation above zero starts a Value action; PRESS_POINT plays no part here.
            if (!inProgress && magnitude > 0.0f) {
                value = current.Value;
                lastControl = control;
                if (!raise(InputActionPhase::Started)) return;
                raise(InputActionPhase::Performed);
            } else if (inProgress && magnitude > 0.0f) {
                // A control held still raises nothing. A stronger control with an equal value
                // doesn't either, and lastControl stays with the earlier one.
                if (current.Value == value) return;
                value = current.Value;
                lastControl = control;
                raise(InputActionPhase::Performed);
            } else if (inProgress) {
                value = glm::vec2(0.0f);
                control = lastControl;
                if (!raise(InputActionPhase::Canceled)) return;
                phase = InputActionPhase::Waiting;
            }
            break;
        }
        case InputActionType::PassThrough: {
            // No threshold and no start or cancel: a return to zero is a change like any other and
            // raises Performed.
            if (current.Value == value) return;
            value = current.Value;
            // At rest no control drives the action, so the return to zero is reported for the one
            // that moved last.
            if (control.Device == InputDeviceKind::None) control = lastControl;
            lastControl = control;
            raise(InputActionPhase::Performed);
            break;
        }
    }
}

}  // namespace engine
