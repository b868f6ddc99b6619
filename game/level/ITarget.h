#pragma once
// One goal of a level: eat `Amount` creatures of the kind named by `Type`.
#include "game/core/types/BossType.h"
#include "game/core/types/EnemyType.h"
#include "game/level/TargetType.h"

#include <string>

namespace kuvo {

struct ITarget {
    TargetType targetType = TargetType::Enemy;
    std::string Type;     // an EnemyType or BossType member name
    int Amount = 0;

    // The member named by Type for an Enemy goal; Carrot for a name that is no member and
    // for a Boss goal.
    EnemyType GetEnemyType() const;
    // The member named by Type for a Boss goal; None for a name that is no member and for
    // an Enemy goal.
    BossType GetBossType() const;
};

}  // namespace kuvo
