#include "engine/input/InputActionAsset.h"

#include "engine/core/Debug.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <set>

namespace engine {

namespace {

using Json = nlohmann::ordered_json;

// Reads the members of one JSON object, remembering the first problem met.
class Reader {
public:
    Reader(const Json& object, std::string where, std::string& error) : object(object), where(std::move(where)), error(error) {}

    bool IsObject() {
        if (object.is_object()) return true;
        Fail("is not an object");
        return false;
    }
    std::string String(const char* key, bool required = false) {
        const auto it = object.find(key);
        if (it == object.end() || it->is_null()) {
            if (required) Fail(fmt::format("has no \"{}\"", key));
            return {};
        }
        if (!it->is_string()) {
            Fail(fmt::format("has a \"{}\" that is not text", key));
            return {};
        }
        return it->get<std::string>();
    }
    bool Bool(const char* key) {
        const auto it = object.find(key);
        if (it == object.end() || it->is_null()) return false;
        if (!it->is_boolean()) {
            Fail(fmt::format("has a \"{}\" that is not true or false", key));
            return false;
        }
        return it->get<bool>();
    }
    const Json* Array(const char* key, bool required = false) {
        const auto it = object.find(key);
        if (it == object.end() || it->is_null()) {
            if (required) Fail(fmt::format("has no \"{}\" list", key));
            return nullptr;
        }
        if (!it->is_array()) {
            Fail(fmt::format("has a \"{}\" that is not a list", key));
            return nullptr;
        }
        return &*it;
    }
    void Fail(const std::string& problem) {
        if (error.empty()) error = fmt::format("{} {}", where, problem);
    }
    bool Ok() const { return error.empty(); }

private:
    const Json& object;
    std::string where;
    std::string& error;
};

bool IsKnownComposite(const std::string& kind) {
    return kind == "2DVector" || kind == "Dpad" || kind == "1DAxis";
}

std::optional<InputActionType> ParseActionType(const std::string& text) {
    if (text.empty() || text == "Value") return InputActionType::Value;
    if (text == "Button") return InputActionType::Button;
    if (text == "PassThrough") return InputActionType::PassThrough;
    return std::nullopt;
}

}  // namespace

// Each action leaves the input system as it goes, without raising a last cancel: its
// receivers may be going too.
InputActionAsset::~InputActionAsset() = default;

std::unique_ptr<InputActionAsset> InputActionAsset::FromJson(std::string_view json, std::string& outError) {
    outError.clear();
    const Json document = Json::parse(json.begin(), json.end(), nullptr, false);
    if (document.is_discarded()) {
        outError = "the input-actions document is not valid JSON";
        return nullptr;
    }
    std::unique_ptr<InputActionAsset> asset(new InputActionAsset());
    Reader top(document, "the input-actions document", outError);
    if (!top.IsObject()) return nullptr;
    asset->name = top.String("name");
    const Json* maps = top.Array("maps", true);
    const Json* schemes = top.Array("controlSchemes");
    if (!top.Ok()) return nullptr;

    std::set<std::string> ids;
    std::vector<std::string> duplicateIds;
    std::set<std::string> ignored;
    int ignoredCount = 0;
    const auto noteId = [&](const std::string& id) {
        if (!id.empty() && !ids.insert(id).second) duplicateIds.push_back(id);
    };

    for (const Json& mapJson : *maps) {
        Reader mapReader(mapJson, "an action map", outError);
        if (!mapReader.IsObject()) return nullptr;
        auto map = std::make_unique<InputActionMap>();
        map->asset = asset.get();
        map->name = mapReader.String("name", true);
        map->id = mapReader.String("id");
        const Json* actions = mapReader.Array("actions", true);
        const Json* bindings = mapReader.Array("bindings");
        if (!mapReader.Ok()) return nullptr;
        if (map->name.empty()) {
            outError = "an action map has an empty name";
            return nullptr;
        }
        noteId(map->id);

        for (const Json& actionJson : *actions) {
            Reader r(actionJson, fmt::format("an action of map \"{}\"", map->name), outError);
            if (!r.IsObject()) return nullptr;
            auto action = std::make_unique<InputAction>();
            action->map = map.get();
            action->name = r.String("name", true);
            const std::string type = r.String("type");
            action->id = r.String("id");
            action->expectedControlType = r.String("expectedControlType");
            action->processors = r.String("processors");
            action->interactions = r.String("interactions");
            action->initialStateCheck = r.Bool("initialStateCheck");
            if (!r.Ok()) return nullptr;
            const std::optional<InputActionType> parsedType = ParseActionType(type);
            if (!parsedType) {
                outError = fmt::format("action \"{}\" of map \"{}\" has an unknown type \"{}\"", action->name, map->name, type);
                return nullptr;
            }
            if (action->name.empty() || map->FindAction(action->name) != nullptr) {
                outError = fmt::format("map \"{}\" has an action with an empty or repeated name \"{}\"", map->name, action->name);
                return nullptr;
            }
            action->type = *parsedType;
            noteId(action->id);
            map->actions.push_back(std::move(action));
        }

        if (bindings != nullptr) {
            for (const Json& bindingJson : *bindings) {
                Reader r(bindingJson, fmt::format("a binding of map \"{}\"", map->name), outError);
                if (!r.IsObject()) return nullptr;
                InputBinding binding;
                binding.name = r.String("name");
                binding.id = r.String("id");
                binding.path = r.String("path", true);
                binding.interactions = r.String("interactions");
                binding.processors = r.String("processors");
                binding.groups = r.String("groups");
                binding.action = r.String("action");
                binding.isComposite = r.Bool("isComposite");
                binding.isPartOfComposite = r.Bool("isPartOfComposite");
                if (!r.Ok()) return nullptr;
                noteId(binding.id);
                const int index = static_cast<int>(map->bindings.size());

                if (binding.isComposite) {
                    binding.Usable = IsKnownComposite(binding.path);
                    if (!binding.Usable) {
                        Debug::LogWarningFormat("Input actions: map \"{}\" has a composite of unknown kind \"{}\"; it is ignored",
                                                map->name, binding.path);
                    }
                } else {
                    if (binding.isPartOfComposite) {
                        const bool follows = index > 0 && (map->bindings.back().isComposite || map->bindings.back().isPartOfComposite);
                        if (!follows) {
                            Debug::LogWarningFormat("Input actions: part \"{}\" ({}) of map \"{}\" follows no composite; it is ignored",
                                                    binding.name, binding.path, map->name);
                        }
                    }
                    const ControlPathResult resolved = ResolveControlPath(binding.path);
                    binding.Control = resolved.Control;
                    binding.Usable = resolved.Status == ControlPathStatus::Ok;
                    if (resolved.Status == ControlPathStatus::UnsupportedDevice) {
                        ignored.insert(resolved.Device);
                        ++ignoredCount;
                    } else if (resolved.Status == ControlPathStatus::Unknown) {
                        Debug::LogWarningFormat("Input actions: map \"{}\" binds an unknown control \"{}\"; it is ignored",
                                                map->name, binding.path);
                    }
                }

                if (!binding.isPartOfComposite) {
                    if (InputAction* action = map->FindAction(binding.action)) {
                        action->bindingIndices.push_back(index);
                    } else {
                        Debug::LogWarningFormat("Input actions: binding \"{}\" of map \"{}\" names no action of the map (\"{}\")",
                                                binding.path, map->name, binding.action);
                    }
                }
                map->bindings.push_back(std::move(binding));
            }
        }
        if (asset->FindActionMap(map->name) != nullptr) {
            outError = fmt::format("the input-actions document has two maps named \"{}\"", map->name);
            return nullptr;
        }
        asset->maps.push_back(std::move(map));
    }

    if (schemes != nullptr) {
        for (const Json& schemeJson : *schemes) {
            Reader r(schemeJson, "a control scheme", outError);
            if (!r.IsObject()) return nullptr;
            InputControlScheme scheme;
            scheme.name = r.String("name", true);
            scheme.bindingGroup = r.String("bindingGroup");
            const Json* devices = r.Array("devices");
            if (!r.Ok()) return nullptr;
            if (scheme.bindingGroup.empty()) scheme.bindingGroup = scheme.name;
            if (devices != nullptr) {
                for (const Json& deviceJson : *devices) {
                    Reader d(deviceJson, fmt::format("a device of control scheme \"{}\"", scheme.name), outError);
                    if (!d.IsObject()) return nullptr;
                    InputDeviceRequirement requirement;
                    requirement.devicePath = d.String("devicePath", true);
                    requirement.isOptional = d.Bool("isOptional");
                    requirement.isOR = d.Bool("isOR");
                    if (!d.Ok()) return nullptr;
                    scheme.devices.push_back(std::move(requirement));
                }
            }
            asset->controlSchemes.push_back(std::move(scheme));
        }
    }

    if (!duplicateIds.empty()) {
        Debug::LogWarningFormat("Input actions: {} ids are used more than once (first: {})", duplicateIds.size(), duplicateIds.front());
    }
    asset->ignoredDevices.assign(ignored.begin(), ignored.end());
    if (ignoredCount > 0) {
        std::string names;
        for (const std::string& device : asset->ignoredDevices) names += (names.empty() ? "" : ", ") + device;
        Debug::LogWarningFormat("Input actions: {} bindings of devices this platform can't deliver ({}) are ignored",
                                ignoredCount, names);
    }
    return asset;
}

InputActionMap* InputActionAsset::FindActionMap(std::string_view nameOrId) const {
    for (const auto& map : maps) {
        if (map->name == nameOrId || (!map->id.empty() && map->id == nameOrId)) return map.get();
    }
    return nullptr;
}

InputAction* InputActionAsset::FindAction(std::string_view nameOrId, bool logIfNotFound) const {
    InputAction* found = nullptr;
    const size_t slash = nameOrId.find('/');
    if (slash != std::string_view::npos) {
        if (InputActionMap* map = FindActionMap(nameOrId.substr(0, slash))) found = map->FindAction(nameOrId.substr(slash + 1));
    } else {
        for (const auto& map : maps) {
            if ((found = map->FindAction(nameOrId)) != nullptr) break;
        }
    }
    if (found == nullptr && logIfNotFound) Debug::LogErrorFormat("Can't find action \"{}\" in \"{}\"", nameOrId, name);
    return found;
}

int InputActionAsset::FindControlSchemeIndex(std::string_view schemeName) const {
    for (size_t i = 0; i < controlSchemes.size(); ++i) {
        if (controlSchemes[i].name == schemeName) return static_cast<int>(i);
    }
    return -1;
}

bool InputActionAsset::Contains(const InputAction* action) const {
    return action != nullptr && action->GetActionMap() != nullptr && action->GetActionMap()->GetAsset() == this;
}

std::vector<InputAction*> InputActionAsset::GetAllActions() const {
    std::vector<InputAction*> result;
    for (const auto& map : maps) {
        for (const auto& action : map->GetActions()) result.push_back(action.get());
    }
    return result;
}

std::vector<InputBinding> InputActionAsset::GetAllBindings() const {
    std::vector<InputBinding> result;
    for (const auto& map : maps) result.insert(result.end(), map->GetBindings().begin(), map->GetBindings().end());
    return result;
}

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
                    if (i != static_cast<size_t>(index) && !bindings[i].isPartOfComposite) break;
                    if (mask.Matches(bindings[i])) {
                        outAction = action.get();
                        return position;
                    }
                    ++position;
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
    return std::any_of(maps.begin(), maps.end(), [](const auto& m) { return m->IsEnabled(); });
}

bool InputActionAsset::IsBindingActive(const InputBinding& binding) const {
    return !bindingMask || bindingMask->Matches(binding);
}

bool InputActionAsset::IsDeviceAllowed(InputDeviceKind device) const {
    if (!devices || device == InputDeviceKind::None) return true;
    return std::find(devices->begin(), devices->end(), device) != devices->end();
}

}  // namespace engine
