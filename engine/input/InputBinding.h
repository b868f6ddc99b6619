#pragma once
// The plain records of an input-actions document: bindings and control schemes.
#include "engine/input/InputControl.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

struct InputBinding {
    std::string name;            // empty, or the composite's or the part's name
    std::string id;
    std::string path;            // control path, or the composite's kind ("2DVector", "Dpad")
    std::string interactions;
    std::string processors;
    std::string groups;          // binding groups joined by ';'
    std::string action;          // the action's name
    bool isComposite = false;
    bool isPartOfComposite = false;

    // Whether `group` is one of the binding's groups (";Gamepad" holds "" and "Gamepad").
    bool HasGroup(std::string_view group) const;

    // Resolved when the document is read; Usable is false for devices we don't have.
    BoundControl Control;
    bool Usable = false;
};

// Matches bindings on the fields it sets (empty fields match anything); groups match when the
// binding is in the mask's group.
struct InputBindingMask {
    std::string name;
    std::string id;
    std::string path;
    std::string groups;
    bool Matches(const InputBinding& binding) const;
    static InputBindingMask FromGroup(std::string group) { InputBindingMask m; m.groups = std::move(group); return m; }
};

struct InputDeviceRequirement {
    std::string devicePath;      // "<Keyboard>"
    bool isOptional = false;
    bool isOR = false;
};

struct InputControlScheme {
    std::string name;
    std::string bindingGroup;
    std::vector<InputDeviceRequirement> devices;
};

}  // namespace engine
