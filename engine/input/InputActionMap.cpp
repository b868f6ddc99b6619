/*
 * Finds a map's actions by name or id and switches the whole map by forwarding to each action; no
 * enabled flag is kept for the map itself.
 */
#include "engine/input/InputActionMap.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {

bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Ids may be written with braces ("{1c1ab701-...}").
std::string_view StripBraces(std::string_view id) {
    if (id.size() >= 2 && id.front() == '{' && id.back() == '}') return id.substr(1, id.size() - 2);
    return id;
}

}  // namespace

// Names are tried over the whole list before ids, so a name wins over another action's equal id.
InputAction* InputActionMap::FindAction(std::string_view nameOrId) const {
    for (const auto& action : actions) {
        if (EqualsIgnoreCase(action->name, nameOrId)) return action.get();
    }
    const std::string_view id = StripBraces(nameOrId);
    for (const auto& action : actions) {
        // Without the empty check, "{}" would find an action that has no id.
        if (!action->id.empty() && EqualsIgnoreCase(action->id, id)) return action.get();
    }
    return nullptr;
}

void InputActionMap::Enable() {
    for (const auto& action : actions) action->Enable();
}

void InputActionMap::Disable() {
    for (const auto& action : actions) action->Disable();
}

// A map with no actions is never enabled.
bool InputActionMap::IsEnabled() const {
    return std::any_of(actions.begin(), actions.end(), [](const auto& a) { return a->IsEnabled(); });
}

}  // namespace engine
