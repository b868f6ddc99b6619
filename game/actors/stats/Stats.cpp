/*
 * Answers each stat read by sending the base value through the mediator as a query; no result is
 * stored, so a modifier change shows in the next read.
 */
#include "game/actors/stats/Stats.h"

#include "game/actors/stats/StatsMediator.h"

#include <fmt/format.h>

namespace kuvo {

Stats::Stats(std::shared_ptr<StatsMediator> mediator, BaseStats baseStats)
    : mediator(std::move(mediator)), baseStats(baseStats) {}

// Without a mediator the base value comes back unchanged.
int Stats::Resolve(StatType type, int baseValue) const {
    Query query{type, baseValue};
    if (mediator != nullptr) mediator->PerformQuery(this, query);
    return query.Value;
}

int Stats::Attack() const { return Resolve(StatType::Attack, baseStats.attack); }
int Stats::Defense() const { return Resolve(StatType::Defense, baseStats.defense); }

std::string Stats::ToString() const { return fmt::format("Attack: {0}, Defense: {1}", Attack(), Defense()); }

}  // namespace kuvo
