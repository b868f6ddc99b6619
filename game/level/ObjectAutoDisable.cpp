#include "game/level/ObjectAutoDisable.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace kuvo {

void ObjectAutoDisable::OnEnable() { StartRoutine(LifeRoutine()); }

engine::Routine ObjectAutoDisable::LifeRoutine() {
    // The routine belongs to this component: deactivating the object ends it here.
    co_await engine::WaitForSeconds(lifeTime);
    if (lifeType == LifeType::AutoDestroy) engine::Destroy(&GetGameObject());
    else GetGameObject().SetActive(false);
}

}  // namespace kuvo
