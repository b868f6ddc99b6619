#include "engine/core/Templates.h"

#include "engine/core/Debug.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Transform.h"

#include <algorithm>
#include <memory>
#include <string_view>
#include <unordered_map>

namespace engine {
namespace {

struct Entry {
    Templates::Factory Build;
    TemplateRoot Root = TemplateRoot::Plain;
};
using EntryPtr = std::unique_ptr<const Entry>;

// Hashed: a map build instantiates thousands of objects by name.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
};
using Factories = std::unordered_map<std::string, EntryPtr, NameHash, std::equal_to<>>;

// A factory may register, replace or remove templates, its own included, while it builds: an
// entry taken out then is kept here until the outermost instantiation is over. (A shared
// pointer copied for every instance did the same at the price of two locked instructions per
// object, each waiting for every store of the object being built to reach memory.)
struct State {
    Factories factories;
    std::vector<EntryPtr> retired;
    int building = 0;   // instantiations under way
    // The last few names looked up: a map build asks for the same four or five thousands of
    // times, and comparing a short name costs less than hashing it. Cleared on every change.
    static constexpr size_t RECENT = 4;
    struct Recent {
        std::string name;
        const Entry* entry = nullptr;
    };
    Recent recent[RECENT];
    size_t nextRecent = 0;

    void Forget() {
        for (Recent& r : recent) r = Recent{};
    }
    void Retire(EntryPtr entry) {
        if (entry == nullptr) return;
        if (building > 0) retired.push_back(std::move(entry));
    }
    const Entry* Find(std::string_view name) {
        for (const Recent& r : recent)
            if (r.entry != nullptr && r.name == name) return r.entry;
        auto it = factories.find(name);
        if (it == factories.end()) return nullptr;
        Recent& slot = recent[nextRecent];
        nextRecent = (nextRecent + 1) % RECENT;
        slot.name.assign(name);
        slot.entry = it->second.get();
        return slot.entry;
    }
};

State& Registry() {
    static auto* state = new State();
    return *state;
}

}  // namespace

void Templates::Register(std::string name, Factory factory, TemplateRoot root) {
    State& state = Registry();
    state.Forget();
    EntryPtr& slot = state.factories[std::move(name)];
    state.Retire(std::move(slot));
    slot = std::make_unique<const Entry>(Entry{std::move(factory), root});
}

bool Templates::Has(std::string_view name) { return Registry().Find(name) != nullptr; }

void Templates::Unregister(std::string_view name) {
    State& state = Registry();
    auto it = state.factories.find(name);
    if (it == state.factories.end()) return;
    state.Forget();
    state.Retire(std::move(it->second));
    state.factories.erase(it);
}

std::vector<std::string> Templates::Names() {
    std::vector<std::string> out;
    for (const auto& [name, factory] : Registry().factories) out.push_back(name);
    std::sort(out.begin(), out.end());
    return out;
}

GameObject* Templates::Instantiate(std::string_view name, Transform* parent, bool active) {
    State& state = Registry();
    const Entry* entry = state.Find(name);
    if (entry == nullptr) {
        Debug::LogErrorFormat("Can't find template \"{}\"", name);
        return nullptr;
    }
    Scene* scene = parent != nullptr ? &parent->GetGameObject().GetScene() : SceneManager::GetActiveScene();
    if (scene == nullptr) {
        Debug::LogErrorFormat("Can't find a scene to instantiate template \"{}\" in", name);
        return nullptr;
    }
    // Held while the factory runs: it may register or replace templates (its own included).
    struct Building {
        State& state;
        explicit Building(State& s) : state(s) { ++state.building; }
        ~Building() {
            if (--state.building == 0) state.retired.clear();
        }
    } building(state);
    scene->BeginBatch();
    GameObject& root = entry->Root == TemplateRoot::CanvasObject ? scene->CreateUIObject(std::string(name), parent)
                                                                 : scene->CreateGameObject(std::string(name), parent);
    Handle<GameObject> handle(root);
    if (!active) root.SetActive(false);   // nothing but its transform yet: nothing to switch off
    if (entry->Build) entry->Build(root);
    scene->EndBatch();
    return handle.Resolve();
}

}  // namespace engine
