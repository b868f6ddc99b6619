#pragma once
// One timed change of a character stat: what it changes (its stat type), how (an operation on
// the value) and for how long. A modifier with a duration counts down while it is ticked and
// then asks to be removed; one without lasts until it is disposed.
#include "engine/core/Event.h"
#include "engine/core/Subscription.h"
#include "engine/core/Timers.h"
#include "engine/render/Sprite.h"
#include "game/actors/stats/Stats.h"

#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace kuvo {

class IOperationStrategy {
public:
    virtual ~IOperationStrategy() = default;
    virtual int Calculate(int value) const = 0;
};

class AddOperation final : public IOperationStrategy {
public:
    explicit AddOperation(int value) : value(value) {}
    int Calculate(int input) const override { return input + value; }

private:
    int value;
};

class MultiplyOperation final : public IOperationStrategy {
public:
    explicit MultiplyOperation(int value) : value(value) {}
    int Calculate(int input) const override { return input * value; }

private:
    int value;
};

// Held through a shared pointer (the mediator's list and whoever applied it).
class StatModifier final : public std::enable_shared_from_this<StatModifier> {
public:
    // A duration above 0 starts a countdown of that many seconds whose end marks the modifier for
    // removal; 0 or less means no countdown.
    StatModifier(StatType type, std::unique_ptr<IOperationStrategy> strategy, float duration);
    StatModifier(const StatModifier&) = delete;
    StatModifier& operator=(const StatModifier&) = delete;

    StatType Type;
    std::unique_ptr<IOperationStrategy> Strategy;
    engine::Sprite icon;  // shown where modifiers are listed
    bool MarkedForRemoval = false;
    // Raised by Dispose with the modifier; starts with no handlers, so raising it is always safe.
    engine::Event<StatModifier&> OnDispose;

    // Ticks the countdown, when there is one.
    void Update(float deltaTime);
    // Replaces the query's value by the operation's result when the query is of this stat.
    void Handle(const void* sender, Query& query) const;
    // Raises OnDispose; whoever listens (the mediator) lets go of the modifier.
    void Dispose();
    // Keeps a dispose handler for as long as the modifier lives.
    void AddDisposeHandler(std::function<void(StatModifier&)> handler);

    bool HasTimer() const { return timer.has_value(); }

private:
    std::optional<engine::CountdownTimer> timer;
    engine::Subscription timerStopped;
    std::vector<engine::Subscription> disposeHandlers;
};

}  // namespace kuvo
