#pragma once
// An input-action set read from its JSON document: action maps with their actions and
// bindings, and control schemes. The document is read with the content reader, as every other
// authored file. Reading never throws: a broken document gives null and, in outError, its first
// problem with the member's path ("input actions: maps[0].actions[2].type names no action type:
// Lever"). Bindings of devices this platform can't deliver (XR controllers, pens, joysticks that
// are no game controller) are kept in the set but never actuate; reading warns about them once.
#include "engine/input/InputActionMap.h"
#include "engine/input/InputBinding.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class InputActionAsset {
public:
    // The name that the document's problems start with.
    static constexpr std::string_view DOCUMENT_LABEL = "input actions";

    static std::unique_ptr<InputActionAsset> FromJson(std::string_view json, std::string& outError);

    ~InputActionAsset();
    InputActionAsset(const InputActionAsset&) = delete;
    InputActionAsset& operator=(const InputActionAsset&) = delete;

    const std::string& GetName() const { return name; }
    const std::vector<std::unique_ptr<InputActionMap>>& GetActionMaps() const { return maps; }
    const std::vector<InputControlScheme>& GetControlSchemes() const { return controlSchemes; }
    // Names of the devices whose bindings are ignored ("XRController", "Joystick", "Pen").
    const std::vector<std::string>& GetIgnoredDevices() const { return ignoredDevices; }

    InputActionMap* FindActionMap(std::string_view nameOrId) const;
    // "Map/Action", an action name (first map that has it) or an action id. When it is missing
    // and logIfNotFound is set, logs "Can't find action ...". Never throws.
    InputAction* FindAction(std::string_view nameOrId, bool logIfNotFound = false) const;
    int FindControlSchemeIndex(std::string_view schemeName) const;
    bool Contains(const InputAction* action) const;
    std::vector<InputAction*> GetAllActions() const;
    std::vector<InputBinding> GetAllBindings() const;
    // Index (in the action's bindings) of the first binding matching the mask, or -1.
    int FindBinding(const InputBindingMask& mask, InputAction*& outAction) const;

    void Enable();
    void Disable();
    bool IsEnabled() const;

    // Only bindings in this group actuate (none: all of them).
    const std::optional<InputBindingMask>& GetBindingMask() const { return bindingMask; }
    void SetBindingMask(std::optional<InputBindingMask> mask) { bindingMask = std::move(mask); }
    // Only these devices actuate (none: every device).
    const std::optional<std::vector<InputDeviceKind>>& GetDevices() const { return devices; }
    void SetDevices(std::optional<std::vector<InputDeviceKind>> value) { devices = std::move(value); }

    // Whether a binding may actuate under the mask and the device list.
    bool IsBindingActive(const InputBinding& binding) const;
    bool IsDeviceAllowed(InputDeviceKind device) const;

private:
    class DocumentReading;   // the reading of one document, in the source file
    InputActionAsset() = default;

    std::string name;
    std::vector<std::unique_ptr<InputActionMap>> maps;
    std::vector<InputControlScheme> controlSchemes;
    std::vector<std::string> ignoredDevices;
    std::optional<InputBindingMask> bindingMask;
    std::optional<std::vector<InputDeviceKind>> devices;
};

}  // namespace engine
