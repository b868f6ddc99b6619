#pragma once
// One pool factory per PoolType, built when the manager starts; every operation is static so
// any code can spawn and return pooled objects. The manager keeps itself (and so the pools and
// their free objects) across scene loads.
#include "game/core/pool/PoolFactory.h"

#include "engine/core/SingletonBehaviour.h"

#include <map>

namespace kuvo {

class PoolFactoryManager : public engine::PersistentSingleton<PoolFactoryManager> {
public:
    static constexpr std::string_view DEFAULT_FACTORY_TEMPLATE = "PoolFactory";

    // Template of a PoolFactory; the default one is registered by the manager from pools.json.
    std::string PoolFactoryPrefab = std::string(DEFAULT_FACTORY_TEMPLATE);

    static std::map<PoolType, engine::Handle<PoolFactory>> DictPoolFactory;

    // Builds the eight factories, named "PoolFactory" followed by the type's name. Runs at Start;
    // a second call does nothing.
    void Initialize();

    static LitePool* Spawn(const std::shared_ptr<PoolSetting>& setting);
    static LitePool* Spawn(const std::shared_ptr<PoolSetting>& setting, engine::Transform* parent, bool active);
    static LitePool* Spawn(const std::shared_ptr<PoolSetting>& setting, const glm::vec3& position, bool active);
    static void ReturnToPool(PoolType type, LitePool& item);
    static void Despawn(PoolType type, LitePool& item) { ReturnToPool(type, item); }
    // The Obstacle factory takes back every pooled object below it.
    static void ClearObstacles();

    // The factory of a type, or null (logged) before the manager has started.
    static PoolFactory* FindFactory(PoolType type);
    // Registers the default factory template with the numbers of the pool catalogue.
    static void RegisterFactoryTemplate(const PoolCatalogue& catalogue);

    void Start() override;

protected:
    void OnSingletonDestroy() override;
};

}  // namespace kuvo
