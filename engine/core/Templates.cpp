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
// Shared so an instantiation holds its factory alive cheaply while the factory may register or
// replace templates.
using FactoryPtr = std::shared_ptr<const Entry>;

// Hashed: a map build instantiates thousands of objects by name.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
};
using Factories = std::unordered_map<std::string, FactoryPtr, NameHash, std::equal_to<>>;

Factories& Registry() {
    static auto* registry = new Factories();
    return *registry;
}

}  // namespace

void Templates::Register(std::string name, Factory factory, TemplateRoot root) {
    Registry()[std::move(name)] = std::make_shared<const Entry>(Entry{std::move(factory), root});
}

bool Templates::Has(std::string_view name) { return Registry().find(name) != Registry().end(); }

void Templates::Unregister(std::string_view name) {
    auto it = Registry().find(name);
    if (it != Registry().end()) Registry().erase(it);
}

std::vector<std::string> Templates::Names() {
    std::vector<std::string> out;
    for (const auto& [name, factory] : Registry()) out.push_back(name);
    std::sort(out.begin(), out.end());
    return out;
}

GameObject* Templates::Instantiate(std::string_view name, Transform* parent, bool active) {
    auto it = Registry().find(name);
    if (it == Registry().end()) {
        Debug::LogErrorFormat("Can't find template \"{}\"", name);
        return nullptr;
    }
    Scene* scene = parent != nullptr ? &parent->GetGameObject().GetScene() : SceneManager::GetActiveScene();
    if (scene == nullptr) {
        Debug::LogErrorFormat("Can't find a scene to instantiate template \"{}\" in", name);
        return nullptr;
    }
    const FactoryPtr factory = it->second;  // the factory may register or replace templates
    scene->BeginBatch();
    GameObject& root = factory->Root == TemplateRoot::CanvasObject ? scene->CreateUIObject(std::string(name), parent)
                                                                   : scene->CreateGameObject(std::string(name), parent);
    Handle<GameObject> handle(root);
    if (!active) root.SetActive(false);   // nothing but its transform yet: nothing to switch off
    if (factory->Build) factory->Build(root);
    scene->EndBatch();
    return handle.Resolve();
}

}  // namespace engine
