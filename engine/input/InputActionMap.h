#pragma once
// A named group of actions and their bindings, in document order.
#include "engine/input/InputAction.h"
#include "engine/input/InputBinding.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class InputActionAsset;

class InputActionMap {
public:
    std::string name;
    std::string id;

    InputActionAsset* GetAsset() const { return asset; }
    const std::vector<std::unique_ptr<InputAction>>& GetActions() const { return actions; }
    const std::vector<InputBinding>& GetBindings() const { return bindings; }
    // By name (any case) or id; null when there is none.
    InputAction* FindAction(std::string_view nameOrId) const;

    void Enable();
    void Disable();
    // True while any of its actions is enabled.
    bool IsEnabled() const;

private:
    friend class InputActionAsset;
    friend class InputAction;
    InputActionAsset* asset = nullptr;
    std::vector<std::unique_ptr<InputAction>> actions;
    std::vector<InputBinding> bindings;
};

}  // namespace engine
