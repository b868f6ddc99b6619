/*
 * Awake gives the entity its own new mediator, and Update advances it by the frame's delta time
 * once stats exist.
 */
#include "game/actors/Entity.h"

#include "engine/core/Time.h"
#include "game/actors/stats/StatsMediator.h"

namespace kuvo {

void Entity::Awake() { stats = std::make_unique<Stats>(std::make_shared<StatsMediator>(), baseStats); }

void Entity::Update() {
    if (stats != nullptr) stats->Mediator().Update(engine::Time::DeltaTime());
}

}  // namespace kuvo
