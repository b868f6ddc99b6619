#pragma once
// Sits on effect objects that vanish by themselves: `lifeTime` seconds of game time after each
// enable the object is hidden (AutoHide, Manual) or destroyed (AutoDestroy). Disabling the
// object cancels a wait that has begun, so a re-spawned effect always lives its full time.
#include "engine/core/Component.h"
#include "engine/core/Routine.h"

namespace kuvo {

class ObjectAutoDisable final : public engine::Component {
public:
    enum class LifeType { AutoHide = 0, AutoDestroy = 1, Manual = 2 };

    LifeType lifeType = LifeType::AutoHide;
    float lifeTime = 1.0f;   // seconds of scaled time

    void OnEnable() override;

private:
    engine::Routine LifeRoutine();
};

}  // namespace kuvo
