#pragma once
// The pools of one PoolType, one per template name, with the two holder objects: spawned
// objects go under PoolParent (or the caller's parent), returned ones under DespawnParent.
#include "game/core/pool/LitePool.h"
#include "game/core/pool/ObjectPool.h"
#include "game/core/pool/PoolSetting.h"

#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <glm/glm.hpp>

#include <map>
#include <memory>
#include <string>

namespace engine { class Transform; }

namespace kuvo {

class PoolFactory : public engine::Component {
public:
    using Pool = ObjectPool<engine::Handle<LitePool>>;

    bool CheckPool = true;   // refuse releasing an object twice
    int Capacity = 10;       // initial room of each pool's store of free objects
    int maxSize = 100;       // the most free objects one pool keeps; further returns are destroyed
    std::map<std::string, std::unique_ptr<Pool>, std::less<>> DictPools;
    engine::Handle<engine::Transform> PoolParent;
    engine::Handle<engine::Transform> DespawnParent;

    // Makes the two holder children and activates the factory's object.
    void Initialize();

    // A pooled object of the setting, inactive, under `parent` (PoolParent when none or gone),
    // keeping its world position. Null when the setting can't make one.
    LitePool* Spawn(const std::shared_ptr<PoolSetting>& setting, engine::Transform* parent);
    // The same under PoolParent, at `position` with identity rotation.
    LitePool* Spawn(const std::shared_ptr<PoolSetting>& setting, const glm::vec3& position);
    // Parks the object under DespawnParent and, when it is lent, gives it back to its pool
    // (which deactivates it, or destroys it beyond maxSize). A second return only reparents.
    void ReturnToPool(LitePool& item);
    // Every pooled object below the factory, inactive ones included, goes through ReturnToPool.
    void ClearAllPool();
    // The same for the active objects below the child named after the setting's type.
    void ClearPoolBySettings(const PoolSetting& setting);
    // The pool of the setting's template name, created on first use. Null for a setting without a template.
    Pool* GetPoolFor(const std::shared_ptr<PoolSetting>& setting);

private:
    LitePool* Take(const std::shared_ptr<PoolSetting>& setting);
};

}  // namespace kuvo
