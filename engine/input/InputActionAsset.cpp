/*
 * Reads a set of action maps from JSON and answers questions about it. FromJson hands the document
 * to DocumentReading, which fills maps, actions, bindings and control schemes and stops at the
 * first problem; a set with a problem is never returned. Bindings that can't work here are kept
 * but marked unusable, because actions refer to bindings by index and composites own the parts
 * that follow them. The binding mask and device list are consulted by InputAction each time it
 * reads its controls.
 */
#include "engine/input/InputActionAsset.h"

#include "engine/content/ContentReader.h"
#include "engine/core/Debug.h"

#include <algorithm>
#include <optional>
#include <set>

namespace engine {

namespace {

using Json = ContentJson;
using Need = ContentReader::Need;

// Must agree with InputAction::ReadComposite, which treats each kind it doesn't know as
// two-dimensional as a single axis.
bool IsKnownComposite(const std::string& kind) {
    return kind == "2DVector" || kind == "Dpad" || kind == "1DAxis";
}

// An empty type means Value. Other unknown text gives nullopt, so that the caller can report it as
// a problem.
std::optional<InputActionType> ParseActionType(const std::string& text) {
    if (text.empty() || text == "Value") return InputActionType::Value;
    if (text == "Button") return InputActionType::Button;
    if (text == "PassThrough") return InputActionType::PassThrough;
    return std::nullopt;
}

// A list the document must have: absent or null is a problem (a list of another type is
// reported by ForEach).
void RequireList(ContentReader& reader, const Json& object, std::string_view field) {
    const auto found = object.find(field);
    if (found == object.end() || found->is_null()) reader.AddProblemAt(field, "is missing");
}

}  // namespace

// Reads the document into the asset. The first problem ends the reading: every element read
// after one is skipped, so the document's error is that problem.
class InputActionAsset::DocumentReading {
public:
    DocumentReading(InputActionAsset& asset, ContentReader& reader) : asset(asset), reader(reader) {}

    void Read(const Json& document) {
        asset.name = reader.ReadString(document, "name");
        RequireList(reader, document, "maps");
        reader.ForEach(document, "maps", [&](const Json& map) { if (Usable(map)) ReadMap(map); });
        // Schemes are optional, so there is no RequireList for them as there is for the maps.
        reader.ForEach(document, "controlSchemes", [&](const Json& scheme) { if (Usable(scheme)) ReadScheme(scheme); });
    }

    // Hands the set what it keeps of the reading, and logs what reading noticed but a set can live with.
    void Finish() {
        // The set has already dropped repeats and sorted the names: five bindings of two devices
        // are logged as a count of five with two names.
        asset.ignoredDevices.assign(ignored.begin(), ignored.end());
        if (!duplicateIds.empty()) {
            Debug::LogWarningFormat("Input actions: {} ids are used more than once (first: {})", duplicateIds.size(),
                                    Debug::Excerpt(duplicateIds.front()));
        }
        if (ignoredCount == 0) return;
        std::string names;
        for (const std::string& device : asset.ignoredDevices) names += (names.empty() ? "" : ", ") + Debug::Excerpt(device);
        Debug::LogWarningFormat("Input actions: {} bindings of devices this platform can't deliver ({}) are ignored",
                                ignoredCount, names);
    }

private:
    // An element is read while the document has no problem, and only when it is an object.
    bool Usable(const Json& element) {
        if (reader.HasProblems()) return false;
        if (element.is_object()) return true;
        reader.AddProblemAt({}, "is not an object");
        return false;
    }

    // Maps, actions and bindings share one pool of ids, so a binding that repeats an action's id
    // is noted too. A repeat doesn't stop the reading; Finish only warns about it.
    void NoteId(const std::string& id) {
        if (!id.empty() && !ids.insert(id).second) duplicateIds.push_back(id);
    }

    // The map is built aside and joins the asset only at the end, once it has no problems. It
    // lives on the heap, so the pointers its actions keep to it stay good when the unique_ptr
    // moves.
    void ReadMap(const Json& mapJson) {
        auto map = std::make_unique<InputActionMap>();
        map->asset = &asset;
        reader.TakeString(mapJson, "name", map->name, Need::Required);
        map->id = reader.ReadString(mapJson, "id");
        RequireList(reader, mapJson, "actions");
        // Stops before the check for an empty name, which would otherwise run on a name that was
        // never read.
        if (reader.HasProblems()) return;
        if (map->name.empty()) {
            reader.AddProblemAt("name", "is empty");
            return;
        }
        NoteId(map->id);
        // Actions have to be read before bindings: ReadBinding looks up each binding's action by
        // name in the map.
        reader.ForEach(mapJson, "actions", [&](const Json& action) { if (Usable(action)) ReadAction(action, *map); });
        reader.ForEach(mapJson, "bindings", [&](const Json& binding) { if (Usable(binding)) ReadBinding(binding, *map); });
        if (reader.HasProblems()) return;
        // FindActionMap matches ids as well, so a name equal to an earlier map's id is refused
        // too. Lookups take either one, and the two would be ambiguous.
        if (asset.FindActionMap(map->name) != nullptr) {
            reader.AddProblemAt("name", "repeats the name of another map: " + Debug::Excerpt(map->name));
            return;
        }
        asset.maps.push_back(std::move(map));
    }

    void ReadAction(const Json& actionJson, InputActionMap& map) {
        auto action = std::make_unique<InputAction>();
        // Set before the action can be enabled, since ReadControls reads nothing for an action
        // without a map.
        action->map = &map;
        reader.TakeString(actionJson, "name", action->name, Need::Required);
        const std::string type = reader.ReadString(actionJson, "type");
        action->id = reader.ReadString(actionJson, "id");
        action->expectedControlType = reader.ReadString(actionJson, "expectedControlType");
        action->processors = reader.ReadString(actionJson, "processors");
        action->interactions = reader.ReadString(actionJson, "interactions");
        action->initialStateCheck = reader.ReadBool(actionJson, "initialStateCheck", false);
        if (reader.HasProblems()) return;
        const std::optional<InputActionType> parsedType = ParseActionType(type);
        if (!parsedType) {
            reader.AddProblemAt("type", "names no action type: " + Debug::Excerpt(type));
            return;
        }
        // Bindings refer to actions by name, so within a map each name has to be present and
        // unique. Actions in different maps may share one.
        if (action->name.empty() || map.FindAction(action->name) != nullptr) {
            reader.AddProblemAt("name", "is empty or repeats the name of another action: " + Debug::Excerpt(action->name));
            return;
        }
        action->type = *parsedType;
        NoteId(action->id);
        map.actions.push_back(std::move(action));
    }

    void ReadBinding(const Json& bindingJson, InputActionMap& map) {
        InputBinding binding;
        binding.name = reader.ReadString(bindingJson, "name");
        binding.id = reader.ReadString(bindingJson, "id");
        reader.TakeString(bindingJson, "path", binding.path, Need::Required);
        binding.interactions = reader.ReadString(bindingJson, "interactions");
        binding.processors = reader.ReadString(bindingJson, "processors");
        binding.groups = reader.ReadString(bindingJson, "groups");
        binding.action = reader.ReadString(bindingJson, "action");
        binding.isComposite = reader.ReadBool(bindingJson, "isComposite", false);
        binding.isPartOfComposite = reader.ReadBool(bindingJson, "isPartOfComposite", false);
        if (reader.HasProblems()) return;
        NoteId(binding.id);
        // The place this binding will take when it is pushed below; nothing may be added to the
        // list in between.
        const int index = static_cast<int>(map.bindings.size());
        // A composite's path holds its kind, such as "2DVector", and not a control, so there is
        // nothing to resolve.
        if (binding.isComposite) CheckComposite(binding, map);
        else ResolveControl(binding, map, index);
        // Parts are not listed with the action; they are reached through their composite. With a
        // composite at 0, its parts at 1 to 4 and a plain binding at 5, all for one action, that
        // action's list is 0 and 5.
        if (!binding.isPartOfComposite) {
            if (InputAction* action = map.FindAction(binding.action)) {
                action->bindingIndices.push_back(index);
            } else {
                // Only a warning: the binding stays in the map, but no action reads it.
                Debug::LogWarningFormat("Input actions: binding \"{}\" of map \"{}\" names no action of the map (\"{}\")",
                                        Debug::Excerpt(binding.path), Debug::Excerpt(map.name), Debug::Excerpt(binding.action));
            }
        }
        // Pushed even when unusable. If a composite of unknown kind were left out, its parts would
        // directly follow the previous composite's parts and be read as belonging to it.
        map.bindings.push_back(std::move(binding));
    }

    void CheckComposite(InputBinding& binding, const InputActionMap& map) {
        binding.Usable = IsKnownComposite(binding.path);
        if (binding.Usable) return;
        Debug::LogWarningFormat("Input actions: map \"{}\" has a composite of unknown kind \"{}\"; it is ignored",
                                Debug::Excerpt(map.name), Debug::Excerpt(binding.path));
    }

    void ResolveControl(InputBinding& binding, const InputActionMap& map, int index) {
        if (binding.isPartOfComposite) {
            // A part may follow the composite itself or another part. In a run of stray parts,
            // only the first is therefore reported.
            const bool follows = index > 0 && (map.bindings.back().isComposite || map.bindings.back().isPartOfComposite);
            if (!follows) {
                Debug::LogWarningFormat("Input actions: part \"{}\" ({}) of map \"{}\" follows no composite; it is ignored",
                                        Debug::Excerpt(binding.name), Debug::Excerpt(binding.path), Debug::Excerpt(map.name));
            }
        }
        const ControlPathResult resolved = ResolveControlPath(binding.path);
        binding.Control = resolved.Control;
        binding.Usable = resolved.Status == ControlPathStatus::Ok;
        // Collected for the single warning in Finish, since a document made for several platforms
        // can hold many of these. An unknown path is more likely a mistake and is logged one by
        // one.
        if (resolved.Status == ControlPathStatus::UnsupportedDevice) {
            ignored.insert(resolved.Device);
            ++ignoredCount;
        } else if (resolved.Status == ControlPathStatus::Unknown) {
            Debug::LogWarningFormat("Input actions: map \"{}\" binds an unknown control \"{}\"; it is ignored",
                                    Debug::Excerpt(map.name), Debug::Excerpt(binding.path));
        }
    }

    void ReadScheme(const Json& schemeJson) {
        InputControlScheme scheme;
        reader.TakeString(schemeJson, "name", scheme.name, Need::Required);
        scheme.bindingGroup = reader.ReadString(schemeJson, "bindingGroup");
        if (reader.HasProblems()) return;
        // A scheme without a group uses its own name as the group.
        if (scheme.bindingGroup.empty()) scheme.bindingGroup = scheme.name;
        reader.ForEach(schemeJson, "devices", [&](const Json& deviceJson) {
            if (!Usable(deviceJson)) return;
            InputDeviceRequirement requirement;
            reader.TakeString(deviceJson, "devicePath", requirement.devicePath, Need::Required);
            requirement.isOptional = reader.ReadBool(deviceJson, "isOptional", false);
            requirement.isOR = reader.ReadBool(deviceJson, "isOR", false);
            scheme.devices.push_back(std::move(requirement));
        });
        // The device loop may have met a problem; the scheme is then dropped whole rather than
        // kept with part of its devices.
        if (reader.HasProblems()) return;
        asset.controlSchemes.push_back(std::move(scheme));
    }

    InputActionAsset& asset;
    ContentReader& reader;
    std::set<std::string> ids;
    std::vector<std::string> duplicateIds;
    std::set<std::string> ignored;
    // Counts bindings, while `ignored` holds each device name once.
    int ignoredCount = 0;
};

// Each action leaves the input system as it goes, without raising a last cancel: its
// receivers may be going too.
InputActionAsset::~InputActionAsset() = default;

// Returns either a set with an empty outError or null with the first problem as the error. Finish
// runs only on success, so a refused document doesn't log its summary warnings.
std::unique_ptr<InputActionAsset> InputActionAsset::FromJson(std::string_view json, std::string& outError) {
    outError.clear();
    ContentReader reader{std::string(DOCUMENT_LABEL)};
    const std::optional<Json> document = reader.ParseObjectText(json);
    std::unique_ptr<InputActionAsset> asset(new InputActionAsset());
    DocumentReading reading(*asset, reader);
    if (document) reading.Read(*document);
    if (reader.HasProblems()) {
        outError = reader.GetProblems().front();
        return nullptr;
    }
    reading.Finish();
    return asset;
}

InputActionMap* InputActionAsset::FindActionMap(std::string_view nameOrId) const {
    for (const auto& map : maps) {
        // Ids are optional, so an empty one must not match; otherwise an empty search text would
        // find the first map without an id.
        if (map->name == nameOrId || (!map->id.empty() && map->id == nameOrId)) return map.get();
    }
    return nullptr;
}

InputAction* InputActionAsset::FindAction(std::string_view nameOrId, bool logIfNotFound) const {
    InputAction* found = nullptr;
    const size_t slash = nameOrId.find('/');
    // "Player/Jump" looks for "Jump" in the map "Player" only. Without a slash the maps are
    // searched in order and the first that has the action wins, so the longer form is needed when
    // two maps share an action name.
    if (slash != std::string_view::npos) {
        if (InputActionMap* map = FindActionMap(nameOrId.substr(0, slash))) found = map->FindAction(nameOrId.substr(slash + 1));
    } else {
        for (const auto& map : maps) {
            if ((found = map->FindAction(nameOrId)) != nullptr) break;
        }
    }
    if (found == nullptr && logIfNotFound) Debug::LogErrorFormat("Can't find action \"{}\" in \"{}\"", Debug::Excerpt(nameOrId), Debug::Excerpt(name));
    return found;
}

int InputActionAsset::FindControlSchemeIndex(std::string_view schemeName) const {
    for (size_t i = 0; i < controlSchemes.size(); ++i) {
        if (controlSchemes[i].name == schemeName) return static_cast<int>(i);
    }
    // No scheme has that name; callers must check before using the result as an index.
    return -1;
}

bool InputActionAsset::Contains(const InputAction* action) const {
    // Follows the action's own pointers up to its set instead of searching the maps, so an action
    // without a map belongs to none.
    return action != nullptr && action->GetActionMap() != nullptr && action->GetActionMap()->GetAsset() == this;
}

// The pointers belong to the set and are good only as long as it lives.
std::vector<InputAction*> InputActionAsset::GetAllActions() const {
    std::vector<InputAction*> result;
    for (const auto& map : maps) {
        for (const auto& action : map->GetActions()) result.push_back(action.get());
    }
    return result;
}

// Returns copies, so changing them doesn't affect the set. The indices that actions hold count
// within one map and don't fit this joined list.
std::vector<InputBinding> InputActionAsset::GetAllBindings() const {
    std::vector<InputBinding> result;
    for (const auto& map : maps) result.insert(result.end(), map->GetBindings().begin(), map->GetBindings().end());
    return result;
}

// The result is a position among the action's own bindings, not an index into the map. If an
// action holds a composite at 0 with parts at 1 to 4 and a plain binding at 7, a match at 7
// returns 5. Maps and actions are tried in order and the first match wins; without one the result
// is -1 and outAction is null.
int InputActionAsset::FindBinding(const InputBindingMask& mask, InputAction*& outAction) const {
    outAction = nullptr;
    for (const auto& map : maps) {
        for (const auto& action : map->GetActions()) {
            const std::vector<int>& indices = action->GetBindingIndices();
            // The action's bindings in order, with the parts of its composites after each one.
            int position = 0;
            for (int index : indices) {
                const auto& bindings = map->GetBindings();
                for (size_t i = static_cast<size_t>(index); i < bindings.size(); ++i) {
                    // The next binding that isn't a part ends the composite. The first index is
                    // exempt, as it is the composite or plain binding itself.
                    if (i != static_cast<size_t>(index) && !bindings[i].isPartOfComposite) break;
                    if (mask.Matches(bindings[i])) {
                        outAction = action.get();
                        return position;
                    }
                    ++position;
                    // A plain binding has no parts, so the walk ends after it whatever comes next
                    // in the map.
                    if (!bindings[index].isComposite) break;
                }
            }
        }
    }
    return -1;
}

void InputActionAsset::Enable() {
    for (const auto& map : maps) map->Enable();
}

void InputActionAsset::Disable() {
    for (const auto& map : maps) map->Disable();
}

bool InputActionAsset::IsEnabled() const {
    // One enabled map is enough, so true doesn't mean that every map is enabled.
    return std::any_of(maps.begin(), maps.end(), [](const auto& m) { return m->IsEnabled(); });
}

bool InputActionAsset::IsBindingActive(const InputBinding& binding) const {
    // Without a mask every binding is active.
    return !bindingMask || bindingMask->Matches(binding);
}

bool InputActionAsset::IsDeviceAllowed(InputDeviceKind device) const {
    // No device list means no limit, while a list that is set but empty shuts out every real
    // device. None passes either way, as such a reading comes from no device that could be
    // refused.
    if (!devices || device == InputDeviceKind::None) return true;
    return std::find(devices->begin(), devices->end(), device) != devices->end();
}

}  // namespace engine
