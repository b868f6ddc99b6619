/*
 * Tests a binding against a mask, whose groups field has to equal one entry of the binding's list.
 */
#include "engine/input/InputBinding.h"

namespace engine {

bool InputBinding::HasGroup(std::string_view group) const {
    std::string_view rest = groups;
    while (true) {
        const size_t semicolon = rest.find(';');
        // Without a semicolon, substr takes the whole rest, so the last group is compared before
        // the loop gives up.
        if (rest.substr(0, semicolon) == group) return true;
        if (semicolon == std::string_view::npos) return false;
        rest.remove_prefix(semicolon + 1);
    }
}

bool InputBindingMask::Matches(const InputBinding& binding) const {
    if (!name.empty() && binding.name != name) return false;
    if (!id.empty() && binding.id != id) return false;
    if (!path.empty() && binding.path != path) return false;
    if (!groups.empty() && !binding.HasGroup(groups)) return false;
    return true;
}

}  // namespace engine
