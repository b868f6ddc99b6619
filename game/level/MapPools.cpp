/*
 * Thin layer between the map and the pools: PoolFactoryManager spawns the item a pool setting
 * describes, and the LitePool component found on the object takes it back.
 */
#include "game/level/MapPools.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "game/core/pool/LitePool.h"
#include "game/core/pool/PoolFactoryManager.h"

namespace kuvo {

engine::GameObject* MapPools::Spawn(const MapPoolSetting& setting, engine::Transform* parent) {
    if (setting.Setting == nullptr) {
        engine::Debug::LogErrorFormat("Error: map template \"{}\" has no pool setting", setting.prefab);
        return nullptr;
    }
    LitePool* item = PoolFactoryManager::Spawn(setting.Setting, parent, false);
    return item != nullptr ? &item->GetGameObject() : nullptr;
}

void MapPools::ReturnToPool(engine::GameObject& pooled) {
    // An object without a LitePool component is left as it is.
    if (LitePool* item = pooled.GetComponent<LitePool>()) item->ReturnToPool();
}

void MapPools::ClearObstacles() { PoolFactoryManager::ClearObstacles(); }

}  // namespace kuvo
