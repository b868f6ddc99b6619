/*
 * Selects the modifiers of the queried stat, keeps that selection for later queries and folds the
 * value through it. Each added modifier gets two dispose handlers, one dropping the kept selection
 * and one the list entry, so timed-out and early disposed modifiers leave by the same path.
 */
#include "game/actors/stats/StatsMediator.h"

#include <algorithm>

namespace kuvo {

// Base 10 with a times 2 added before a plus 5 gives (10 + 5) * 2 = 30, not 25.
int NormalStatModifierOrder::Apply(const std::vector<std::shared_ptr<StatModifier>>& modifiers, int baseValue) const {
    int value = baseValue;
    for (const auto& m : modifiers)
        if (dynamic_cast<const AddOperation*>(m->Strategy.get()) != nullptr) value = m->Strategy->Calculate(value);
    for (const auto& m : modifiers)
        if (dynamic_cast<const MultiplyOperation*>(m->Strategy.get()) != nullptr) value = m->Strategy->Calculate(value);
    return value;
}

void StatsMediator::AddModifier(const std::shared_ptr<StatModifier>& modifier) {
    if (modifier == nullptr) return;
    listModifiers.push_back(modifier);
    InvalidateCache(modifier->Type);
    modifier->MarkedForRemoval = false;
    // The mediator may go first: the handlers reach it only while it is alive.
    std::weak_ptr<bool> mediatorAlive = alive;
    // The kept selection shares ownership of its modifiers, so without this a disposed one would
    // go on changing results.
    modifier->AddDisposeHandler([this, mediatorAlive](StatModifier& m) {
        if (!mediatorAlive.expired()) InvalidateCache(m.Type);
    });
    modifier->AddDisposeHandler([this, mediatorAlive](StatModifier& m) {
        if (!mediatorAlive.expired()) Remove(m);
    });
}

void StatsMediator::Remove(const StatModifier& modifier) {
    std::erase_if(listModifiers, [&modifier](const auto& m) { return m.get() == &modifier; });
}

void StatsMediator::PerformQuery(const void* /*sender*/, Query& query) {
    auto cached = modifiersCache.find(query.Type);
    if (cached == modifiersCache.end()) {
        std::vector<std::shared_ptr<StatModifier>> ofType;
        for (const auto& m : listModifiers)
            if (m->Type == query.Type) ofType.push_back(m);
        cached = modifiersCache.emplace(query.Type, std::move(ofType)).first;
    }
    query.Value = order.Apply(cached->second, query.Value);
}

void StatsMediator::Update(float deltaTime) {
    for (size_t i = 0; i < listModifiers.size(); ++i) listModifiers[i]->Update(deltaTime);
    // Dispose erases from listModifiers through its handler, so the expired ones are gathered
    // first instead of disposed while iterating.
    std::vector<std::shared_ptr<StatModifier>> expired;
    for (const auto& m : listModifiers)
        if (m->MarkedForRemoval) expired.push_back(m);
    for (const auto& m : expired) m->Dispose();
}

}  // namespace kuvo
