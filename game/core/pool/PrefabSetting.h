#pragma once
// Authored pairings of an effect pool with an animation state or a booster kind. Stored for
// the features that show effects; the pools themselves do not read them.
#include "game/core/pool/PoolSetting.h"
#include "game/core/types/AnimationType.h"
#include "game/core/types/BoosterItemType.h"

#include <memory>

namespace kuvo {

class PrefabSetting {
public:
    virtual ~PrefabSetting() = default;
    std::shared_ptr<PoolSetting> effectSetting;
    virtual AnimationType GetAnimationType() const { return AnimationType::Idle; }
    virtual BoosterItemType GetBoosterType() const { return BoosterItemType::None; }
};

class AnimPrefabSetting final : public PrefabSetting {
public:
    AnimationType animationType = AnimationType::Idle;
    AnimationType GetAnimationType() const override { return animationType; }
};

class BoosterPrefabSetting final : public PrefabSetting {
public:
    BoosterItemType boosterType = BoosterItemType::None;
    BoosterItemType GetBoosterType() const override { return boosterType; }
};

}  // namespace kuvo
