#pragma once
// Conditions of state-machine transitions that are objects rather than plain callables: a
// predicate over a function, and one that says "the event was raised since I last looked".
#include "engine/core/Event.h"
#include "engine/core/Subscription.h"

#include <functional>
#include <utility>

namespace kuvo {

class IPredicate {
public:
    virtual ~IPredicate() = default;
    virtual bool Evaluate() = 0;
};

// Asks its function each time.
class FuncPredicate final : public IPredicate {
public:
    explicit FuncPredicate(std::function<bool()> func) : func(std::move(func)) {}
    bool Evaluate() override { return func ? func() : false; }

private:
    std::function<bool()> func;
};

// True once per raise of the event it listens to: Evaluate answers the flag and clears it, so
// two raises before the next evaluation still count once. The listener lives as long as the
// predicate; the event must outlive it or be cleared first.
class ActionPredicate final : public IPredicate {
public:
    explicit ActionPredicate(engine::Event<>& action) : raised(action.AddListener([this] { flag = true; })) {}
    ActionPredicate(const ActionPredicate&) = delete;
    ActionPredicate& operator=(const ActionPredicate&) = delete;

    bool Evaluate() override { return std::exchange(flag, false); }
    // The machine clears the flags of every action condition after a transition is taken.
    void ResetFlag() { flag = false; }
    bool IsRaised() const { return flag; }

private:
    bool flag = false;
    engine::Subscription raised;
};

}  // namespace kuvo
