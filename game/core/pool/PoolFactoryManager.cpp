/*
 * Routes spawns and returns to the factory of the matching PoolType. Initialize instantiates the
 * factory template once per enum entry and stores a handle to each factory in the static
 * DictPoolFactory, which FindFactory then reads for every request. Until Initialize has run, each
 * lookup logs an error and the request does nothing or gives null.
 */
#include "game/core/pool/PoolFactoryManager.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"

namespace kuvo {

// Static, so it outlives a single manager; OnSingletonDestroy has to empty it. The handles don't
// own the factories, which are children of the manager's object.
std::map<PoolType, engine::Handle<PoolFactory>> PoolFactoryManager::DictPoolFactory;

void PoolFactoryManager::RegisterFactoryTemplate(const PoolCatalogue& catalogue) {
    const bool check = catalogue.CheckPool;
    const int capacity = catalogue.Capacity;
    const int maxSize = catalogue.maxSize;
    // The lambda runs later, at each instantiation, so it captures copies of the three values and
    // not the catalogue, which may be a temporary as in Initialize.
    engine::Templates::Register(std::string(DEFAULT_FACTORY_TEMPLATE), [=](engine::GameObject& object) {
        PoolFactory& factory = object.AddComponent<PoolFactory>();
        factory.CheckPool = check;
        factory.Capacity = capacity;
        factory.maxSize = maxSize;
    });
}

void PoolFactoryManager::Start() { Initialize(); }

void PoolFactoryManager::Initialize() {
    // A filled map means the factories exist, so a second call, such as Start after an earlier
    // explicit one, changes nothing.
    if (!DictPoolFactory.empty()) return;
    // The built-in template is registered only when it is the one asked for and nothing has
    // registered that name yet; a custom template name is left to whoever supplies it.
    if (PoolFactoryPrefab == DEFAULT_FACTORY_TEMPLATE && !engine::Templates::Has(PoolFactoryPrefab))
        RegisterFactoryTemplate(PoolCatalogue::Load(AssetReader::ContentDirectory()));
    for (const auto& [type, name] : EnumTable<PoolType>::Entries) {
        engine::GameObject* object = engine::Instantiate(PoolFactoryPrefab, &GetTransform());
        PoolFactory* factory = object != nullptr ? object->GetComponent<PoolFactory>() : nullptr;
        if (factory == nullptr) {
            engine::Debug::LogErrorFormat("Error: the template \"{}\" makes no PoolFactory", PoolFactoryPrefab);
            // The half-made object is removed and the loop goes on, so one failure costs only this
            // type: its later lookups log an error and give null.
            if (object != nullptr) engine::Destroy(object);
            continue;
        }
        factory->Initialize();
        object->SetName("PoolFactory" + std::string(name));
        DictPoolFactory[type] = engine::Handle<PoolFactory>(factory);
    }
}

// Without this, the leftover entries would make the next manager's Initialize return at once,
// leaving it with handles to destroyed factories.
void PoolFactoryManager::OnSingletonDestroy() {
    // The factories go with the manager; the next manager builds its own.
    DictPoolFactory.clear();
}

PoolFactory* PoolFactoryManager::FindFactory(PoolType type) {
    auto found = DictPoolFactory.find(type);
    // A type that was never stored and a factory destroyed since both end as null here and log the
    // same error.
    PoolFactory* factory = found != DictPoolFactory.end() ? found->second.Resolve() : nullptr;
    if (factory == nullptr) engine::Debug::LogErrorFormat("Can't find PoolFactory with id: {}", EnumName(type));
    return factory;
}

LitePool* PoolFactoryManager::Spawn(const std::shared_ptr<PoolSetting>& setting) { return Spawn(setting, nullptr, false); }

// The last argument is ignored in both overloads; the object comes back as the factory leaves it.
LitePool* PoolFactoryManager::Spawn(const std::shared_ptr<PoolSetting>& setting, engine::Transform* parent, bool /*active*/) {
    if (setting == nullptr) { engine::Debug::LogError("Error: spawning without a pool setting"); return nullptr; }
    PoolFactory* factory = FindFactory(setting->type);
    return factory != nullptr ? factory->Spawn(setting, parent) : nullptr;
}

LitePool* PoolFactoryManager::Spawn(const std::shared_ptr<PoolSetting>& setting, const glm::vec3& position, bool /*active*/) {
    if (setting == nullptr) { engine::Debug::LogError("Error: spawning without a pool setting"); return nullptr; }
    PoolFactory* factory = FindFactory(setting->type);
    return factory != nullptr ? factory->Spawn(setting, position) : nullptr;
}

void PoolFactoryManager::ReturnToPool(PoolType type, LitePool& item) {
    if (PoolFactory* factory = FindFactory(type)) factory->ReturnToPool(item);
}

void PoolFactoryManager::ClearObstacles() {
    if (PoolFactory* factory = FindFactory(PoolType::Obstacle)) factory->ClearAllPool();
}

}  // namespace kuvo
