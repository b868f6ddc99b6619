#pragma once
// A small finite state machine of IState objects: at most one state per state class, the
// transitions out of each state, and transitions that apply from any state.
//
//   auto idle = std::make_shared<IdleState>(...);
//   auto chase = std::make_shared<ChaseState>(...);
//   machine.AddTransition(idle, chase, [this] { return SeesPlayer(); });
//   machine.AddAnyTransition(idle, std::make_shared<FuncPredicate>([this] { return IsOver(); }));
//   machine.SetState(idle);
//   ... machine.Update() each frame, machine.FixedUpdate() each physics step.
//
// Update takes the first transition whose condition holds -- any-transitions first, then those
// of the current state, each group in the order added -- switches to its target and then runs
// the current state's Update; conditions after the first true one are not asked that frame. A
// transition to the state already current changes nothing but still counts as taken. The
// machine keeps its states alive; register every state through a transition before SetState.
#include "game/core/statemachine/IState.h"
#include "game/core/statemachine/Transition.h"

#include <memory>
#include <typeindex>
#include <unordered_map>
#include <utility>
#include <vector>

namespace kuvo {

class StateMachine {
public:
    struct StateNode {
        explicit StateNode(std::shared_ptr<IState> state) : State(std::move(state)) {}
        std::shared_ptr<IState> State;
        std::vector<std::unique_ptr<Transition<>>> Transitions;  // in the order added

        template <typename T> void AddTransition(std::shared_ptr<IState> to, T predicate) {
            Transitions.push_back(std::make_unique<Transition<T>>(std::move(to), std::move(predicate)));
        }
    };

    StateMachine() = default;
    StateMachine(const StateMachine&) = delete;
    StateMachine& operator=(const StateMachine&) = delete;

    // From `from` to `to` when `condition` holds; both states get a node if their class has none
    // (a second object of a class already known stands for the first one).
    template <typename T>
    void AddTransition(const std::shared_ptr<IState>& from, const std::shared_ptr<IState>& to, T condition) {
        StateNode& target = GetOrAddNode(to);
        GetOrAddNode(from).AddTransition(target.State, std::move(condition));
    }
    // To `to` from whichever state is current when `condition` holds.
    template <typename T> void AddAnyTransition(const std::shared_ptr<IState>& to, T condition) {
        StateNode& target = GetOrAddNode(to);
        anyTransitions.push_back(std::make_unique<Transition<T>>(target.State, std::move(condition)));
    }

    // Makes the node of the state's class current and enters its state; the earlier state gets no
    // OnExit. A class without a node is logged and changes nothing.
    void SetState(const std::shared_ptr<IState>& state);
    // One frame: the transition check, then the current state's Update. Nothing before SetState.
    void Update();
    // The current state's FixedUpdate, when there is one.
    void FixedUpdate();
    // Null before SetState.
    IState* CurrentState() const { return currentNode != nullptr ? currentNode->State.get() : nullptr; }

    // The node stored for the state's class, made with this state when there is none.
    StateNode& GetOrAddNode(const std::shared_ptr<IState>& state);

private:
    StateNode* FindNode(const IState& state) const;
    void ChangeState(const std::shared_ptr<IState>& state);
    Transition<>* GetTransition() const;
    static void ResetActionPredicateFlags(const std::vector<std::unique_ptr<Transition<>>>& transitions);

    StateNode* currentNode = nullptr;
    std::unordered_map<std::type_index, std::unique_ptr<StateNode>> nodes;
    std::vector<StateNode*> nodeOrder;  // nodes in the order they were made
    std::vector<std::unique_ptr<Transition<>>> anyTransitions;
};

}  // namespace kuvo
