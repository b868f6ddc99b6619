#pragma once
// Carried by every pooled object. Knows the setting that made it, whether it is lent out,
// and returns its object by itself after the setting's Lifetime when AutoHide is on.
#include "engine/core/Component.h"

#include <memory>

namespace kuvo {

class PoolSetting;

class LitePool final : public engine::Component {
public:
    std::shared_ptr<PoolSetting> setting;
    engine::RoutineId hideAwait;   // the running auto-hide routine, if any

    // PoolFactoryManager::ReturnToPool(setting->type, *this).
    void ReturnToPool();

    // Lent: taken from its pool and not yet given back.
    bool IsLent() const { return lent; }

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PoolFactory;
    bool lent = false;
};

}  // namespace kuvo
