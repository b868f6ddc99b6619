/*
 * Turns a goal's type name into an enum member, checking the goal's kind first so each getter
 * parses only its own names.
 */
#include "game/level/ITarget.h"

namespace kuvo {

EnemyType ITarget::GetEnemyType() const {
    if (targetType != TargetType::Enemy) return EnemyType::Carrot;
    return EnumParse<EnemyType>(Type).value_or(EnemyType::Carrot);
}

BossType ITarget::GetBossType() const {
    if (targetType != TargetType::Boss) return BossType::None;
    return EnumParse<BossType>(Type).value_or(BossType::None);
}

}  // namespace kuvo
