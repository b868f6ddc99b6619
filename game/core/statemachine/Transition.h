#pragma once
// A transition of a StateMachine: the state it leads to and the condition that takes it.
// Transition<> is the common base; Transition<T> holds a condition of type T, which is either a
// callable returning bool or a shared pointer to an IPredicate (FuncPredicate, ActionPredicate,
// or the interface itself).
#include "game/core/statemachine/IPredicate.h"
#include "game/core/statemachine/IState.h"

#include <concepts>
#include <functional>
#include <memory>
#include <type_traits>
#include <utility>

namespace kuvo {

template <typename T = void> class Transition;

template <> class Transition<void> {
public:
    explicit Transition(std::shared_ptr<IState> to) : To(std::move(to)) {}
    virtual ~Transition() = default;

    std::shared_ptr<IState> To;

    virtual bool Evaluate() = 0;
    // Clears the flag of an ActionPredicate condition held as exactly that type; a predicate held
    // under a wider type keeps its flag until it is next evaluated.
    virtual void ResetActionFlag() {}
};

template <typename T> class Transition : public Transition<void> {
public:
    Transition(std::shared_ptr<IState> to, T condition)
        : Transition<void>(std::move(to)), condition(std::move(condition)) {}

    bool Evaluate() override {
        if constexpr (std::is_invocable_r_v<bool, T&>) {
            if constexpr (IsNullable()) {
                // A std::function or a function pointer may be empty: no condition never holds.
                if (!static_cast<bool>(condition)) return false;
            }
            return condition();
        } else if constexpr (IsPredicatePointer()) {
            return condition != nullptr && condition->Evaluate();
        } else {
            return false;
        }
    }

    void ResetActionFlag() override {
        if constexpr (std::is_same_v<T, std::shared_ptr<ActionPredicate>>) {
            if (condition != nullptr) condition->ResetFlag();
        }
    }

    const T& GetCondition() const { return condition; }

private:
    static constexpr bool IsNullable() { return std::is_pointer_v<T> || std::is_same_v<T, std::function<bool()>>; }
    static constexpr bool IsPredicatePointer() {
        if constexpr (requires { typename T::element_type; }) {
            return std::derived_from<typename T::element_type, IPredicate>;
        } else {
            return false;
        }
    }

    T condition;
};

}  // namespace kuvo
