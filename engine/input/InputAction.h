#pragma once
// One action of an action map. Its value comes from the strongest of its bound controls
// (composites included) and its phase follows the action's type:
//   Button:      press (actuation >= PRESS_POINT) -> Started, Performed; release -> Canceled.
//   Value:       leaving zero -> Started, Performed; every change -> Performed; zero -> Canceled.
//   PassThrough: every change of value -> Performed.
// Disabling an action in progress cancels it. Actions without the initial state check ignore
// a control already held when they are enabled until it is released.
#include "engine/input/InputControl.h"
#include "engine/input/InputEvent.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <vector>

namespace engine {

class InputAction;
class InputActionMap;
class InputDevices;

enum class InputActionType { Value, Button, PassThrough };
enum class InputActionPhase { Disabled, Waiting, Started, Performed, Canceled };

struct InputActionCallbackContext {
    InputActionPhase phase = InputActionPhase::Waiting;
    glm::vec2 value{0.0f};
    InputControl control;          // the control that drives the action (Device None when none)
    const InputAction* action = nullptr;

    glm::vec2 ReadValueVector2() const { return value; }
    float ReadValueFloat() const { return value.x; }
    bool ReadValueAsButton() const;
};

class InputAction {
public:
    static constexpr float PRESS_POINT = 0.5f;

    std::string name;
    std::string id;
    InputActionType type = InputActionType::Value;
    std::string expectedControlType;
    std::string processors;
    std::string interactions;
    bool initialStateCheck = false;

    InputEvent<const InputActionCallbackContext&> started;
    InputEvent<const InputActionCallbackContext&> performed;
    InputEvent<const InputActionCallbackContext&> canceled;

    InputAction() = default;
    ~InputAction();
    InputAction(const InputAction&) = delete;
    InputAction& operator=(const InputAction&) = delete;

    InputActionMap* GetActionMap() const { return map; }
    bool IsEnabled() const { return enabled; }
    InputActionPhase GetPhase() const { return phase; }
    glm::vec2 ReadValueVector2() const { return value; }
    float ReadValueFloat() const { return value.x; }
    // Pressed past the press point (any action type).
    bool IsPressed() const { return glm::length(value) >= PRESS_POINT; }
    // Indices into the map's bindings.
    const std::vector<int>& GetBindingIndices() const { return bindingIndices; }

    void Enable();
    void Disable();

private:
    friend class InputActionMap;
    friend class InputActionAsset;
    friend class InputSystem;

    // Reads the controls and raises what changed.
    void Evaluate(const InputDevices& devices);
    ControlValue ReadControls(const InputDevices& devices, InputControl& outControl) const;
    ControlValue ReadComposite(const InputDevices& devices, size_t compositeIndex, InputControl& outControl) const;
    void Raise(InputActionPhase newPhase, const InputControl& control);

    InputActionMap* map = nullptr;
    std::vector<int> bindingIndices;
    bool enabled = false;
    bool waitForRelease = false;
    InputActionPhase phase = InputActionPhase::Disabled;
    glm::vec2 value{0.0f};
    InputControl lastControl;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);   // a callback may destroy the set
};

}  // namespace engine
