/*
 * Runs the machine: nodes are filed by the concrete class of their state, and currentNode points
 * at the one being run. GetOrAddNode fills the table while transitions are added, SetState picks
 * the starting node, and each Update then goes through GetTransition, ChangeState and the flag
 * reset, in that order, before it ticks the state.
 */
#include "game/core/statemachine/StateMachine.h"

#include "engine/core/Debug.h"

#include <typeinfo>

namespace kuvo {

StateMachine::StateNode& StateMachine::GetOrAddNode(const std::shared_ptr<IState>& state) {
    const std::type_index key(typeid(*state));
    auto found = nodes.find(key);
    if (found != nodes.end()) return *found->second;
    auto node = std::make_unique<StateNode>(state);
    StateNode& added = *node;
    // The node lives behind a unique_ptr, so its address survives growth of the map and the raw
    // pointers in nodeOrder and currentNode stay valid.
    nodes.emplace(key, std::move(node));
    nodeOrder.push_back(&added);
    return added;
}

StateMachine::StateNode* StateMachine::FindNode(const IState& state) const {
    auto found = nodes.find(std::type_index(typeid(state)));
    return found != nodes.end() ? found->second.get() : nullptr;
}

void StateMachine::SetState(const std::shared_ptr<IState>& state) {
    StateNode* node = state != nullptr ? FindNode(*state) : nullptr;
    if (node == nullptr) {
        engine::Debug::LogError(
            "Can't find a state machine node for the state to set; register it through a transition first");
        return;
    }
    currentNode = node;
    currentNode->State->OnEnter();
}

void StateMachine::Update() {
    if (currentNode == nullptr) return;
    if (Transition<>* transition = GetTransition()) {
        ChangeState(transition->To);
        // Flags are cleared on every node, not just the one left, so an event raised before the
        // switch does not later fire a transition of the new state.
        for (StateNode* node : nodeOrder) ResetActionPredicateFlags(node->Transitions);
        ResetActionPredicateFlags(anyTransitions);
    }
    currentNode->State->Update();
}

void StateMachine::FixedUpdate() {
    if (currentNode != nullptr) currentNode->State->FixedUpdate();
}

void StateMachine::ChangeState(const std::shared_ptr<IState>& state) {
    if (state.get() == currentNode->State.get()) return;
    StateNode* next = FindNode(*state);
    if (next == nullptr) return;  // every target was given a node when its transition was added
    currentNode->State->OnExit();
    // OnEnter runs before currentNode moves, so CurrentState() called from inside it still answers
    // the state being left; under SetState it already answers the new one.
    next->State->OnEnter();
    currentNode = next;
}

Transition<>* StateMachine::GetTransition() const {
    for (const auto& transition : anyTransitions)
        if (transition->Evaluate()) return transition.get();
    for (const auto& transition : currentNode->Transitions)
        if (transition->Evaluate()) return transition.get();
    return nullptr;
}

void StateMachine::ResetActionPredicateFlags(const std::vector<std::unique_ptr<Transition<>>>& transitions) {
    for (const auto& transition : transitions) transition->ResetActionFlag();
}

}  // namespace kuvo
