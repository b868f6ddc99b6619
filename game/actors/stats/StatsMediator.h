#pragma once
// Holds an entity's stat modifiers in the order they were added, answers stat queries through
// them and removes the ones whose time is up. Per stat type the modifiers found for a query are
// kept until a modifier of that type is added or disposed.
#include "engine/core/Subscription.h"
#include "game/actors/stats/StatModifier.h"
#include "game/actors/stats/Stats.h"

#include <map>
#include <memory>
#include <vector>

namespace kuvo {

class IStatModifierApplicationOrder {
public:
    virtual ~IStatModifierApplicationOrder() = default;
    virtual int Apply(const std::vector<std::shared_ptr<StatModifier>>& modifiers, int baseValue) const = 0;
};

// Every adding modifier first, then every multiplying one, each group in the given order; other
// operations are skipped.
class NormalStatModifierOrder final : public IStatModifierApplicationOrder {
public:
    int Apply(const std::vector<std::shared_ptr<StatModifier>>& modifiers, int baseValue) const override;
};

class StatsMediator {
public:
    StatsMediator() = default;
    StatsMediator(const StatsMediator&) = delete;
    StatsMediator& operator=(const StatsMediator&) = delete;

    // Appends the modifier, clears its removal mark and removes it again when it is disposed.
    void AddModifier(const std::shared_ptr<StatModifier>& modifier);
    void PerformQuery(const void* sender, Query& query);
    void InvalidateCache(StatType type) { modifiersCache.erase(type); }
    // Ticks every modifier, then disposes those whose time is up.
    void Update(float deltaTime);

    const std::vector<std::shared_ptr<StatModifier>>& GetModifiers() const { return listModifiers; }

private:
    void Remove(const StatModifier& modifier);

    std::vector<std::shared_ptr<StatModifier>> listModifiers;
    std::map<StatType, std::vector<std::shared_ptr<StatModifier>>> modifiersCache;
    NormalStatModifierOrder order;
    std::shared_ptr<bool> alive = std::make_shared<bool>(true);  // read by the dispose handlers
};

}  // namespace kuvo
