#pragma once
// The map's way into the object pools: spawns a pooled template of a map pool setting,
// returns one, and clears every pooled obstacle when the level is left.
#include "game/core/settings/MapAssetSetting.h"

namespace engine {
class GameObject;
class Transform;
}

namespace kuvo {

class MapPools {
public:
    // An inactive object of the setting's template under `parent`; null when it can't be made.
    static engine::GameObject* Spawn(const MapPoolSetting& setting, engine::Transform* parent);
    // Hands a spawned object back to its pool.
    static void ReturnToPool(engine::GameObject& pooled);
    // Every pooled obstacle, decor and border object goes back to its pool.
    static void ClearObstacles();
};

}  // namespace kuvo
