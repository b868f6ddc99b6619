/*
 * Checks the input actions document against the names the game code expects and returns the
 * problems as text; an empty list means none were found. An unreadable or unparsable document ends
 * the check with one message, since nothing further can be tested. After that, problems are
 * collected so one run reports them together: first maps, actions and schemes, then ids and
 * bindings.
 */
#include "game/actors/input/InputActionsContentCheck.h"

#include "game/actors/input/PlayerInputActions.h"
#include "game/core/content/ContentValidator.h"

#include <fmt/format.h>

#include <fstream>
#include <set>
#include <sstream>

namespace kuvo {

namespace {

// N follows the length of each name array, so both lists share this code. A missing map is
// reported once, without a further line for each of its actions.
template <size_t N>
void CheckMap(const engine::InputActionAsset& asset, const char* mapName, const std::array<const char*, N>& actions,
              std::vector<std::string>& problems) {
    const engine::InputActionMap* map = asset.FindActionMap(mapName);
    if (map == nullptr) {
        problems.push_back(fmt::format("the input actions have no map \"{}\"", mapName));
        return;
    }
    for (const char* action : actions) {
        if (map->FindAction(action) == nullptr) problems.push_back(fmt::format("map \"{}\" has no action \"{}\"", mapName, action));
    }
}

}  // namespace

std::vector<std::string> CheckInputActions(const std::filesystem::path& contentDir) {
    std::vector<std::string> problems;
    const std::filesystem::path path = contentDir / PlayerInputActions::DOCUMENT_FILE;
    std::ifstream file(path, std::ios::binary);
    if (!file) return {fmt::format("can't read {}", path.string())};
    std::ostringstream text;
    text << file.rdbuf();

    std::string error;
    const auto asset = engine::InputActionAsset::FromJson(text.str(), error);
    if (asset == nullptr) return {error};

    CheckMap(*asset, "Player", PlayerInputActions::PLAYER_ACTION_NAMES, problems);
    CheckMap(*asset, "UI", PlayerInputActions::UI_ACTION_NAMES, problems);
    for (const char* scheme : PlayerInputActions::SCHEME_NAMES) {
        // A negative index means the scheme was not found.
        if (asset->FindControlSchemeIndex(scheme) < 0) problems.push_back(fmt::format("there is no control scheme \"{}\"", scheme));
    }

    // One set serves maps, actions and bindings, so an id must be unique across the whole
    // document. If an action and a binding share one, the binding is reported, as it is visited
    // later.
    std::set<std::string> ids;
    const auto checkId = [&](const std::string& id, const std::string& what) {
        // Empty ids are never inserted, so two of them give two "has no id" lines and no repeat.
        if (id.empty()) problems.push_back(fmt::format("{} has no id", what));
        else if (!ids.insert(id).second) problems.push_back(fmt::format("{} repeats the id {}", what, id));
    };
    for (const auto& map : asset->GetActionMaps()) {
        checkId(map->id, fmt::format("map \"{}\"", map->name));
        for (const auto& action : map->GetActions()) checkId(action->id, fmt::format("action \"{}\"", action->name));
        for (const engine::InputBinding& binding : map->GetBindings()) {
            checkId(binding.id, fmt::format("binding \"{}\"", binding.path));
            // Parts of a composite are exempt from the action lookup, though their ids are still
            // checked; the composite's own binding must name an action of this same map.
            if (!binding.isPartOfComposite && map->FindAction(binding.action) == nullptr) {
                problems.push_back(fmt::format("binding \"{}\" of map \"{}\" names no action of the map", binding.path, map->name));
            }
        }
    }
    return problems;
}

// Only registers the check; the document is read when the validator calls the lambda with its
// folder.
void AddInputActionsChecks(ContentValidator& validator) {
    validator.AddCheck("input actions", [](const std::filesystem::path& dir) { return CheckInputActions(dir); });
}

}  // namespace kuvo
