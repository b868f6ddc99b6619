#pragma once
// The player character's states. GroundedState and DeadState are its motion states: the
// controller steers only while Grounded, and entering Dead stops the navigation agent. BaseState
// and the four below it are animator-driven states that cross-fade the character's animator into
// their clip when entered; no character builds them yet.
#include "engine/core/Object.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"  // the animator's sprite target must be complete
#include "game/core/statemachine/IState.h"

namespace kuvo {

class PlayerController;

class GroundedState final : public IState {
public:
    GroundedState(PlayerController& controller, engine::NavMeshAgent* navMeshAgent)
        : controller(&controller), navMeshAgent(navMeshAgent) {}

private:
    engine::Handle<PlayerController> controller;
    engine::Handle<engine::NavMeshAgent> navMeshAgent;
};

class DeadState final : public IState {
public:
    DeadState(PlayerController& controller, engine::NavMeshAgent* navMeshAgent)
        : controller(&controller), navMeshAgent(navMeshAgent) {}
    void OnEnter() override;

private:
    engine::Handle<PlayerController> controller;
    engine::Handle<engine::NavMeshAgent> navMeshAgent;
};

class BaseState : public IState {
public:
    static constexpr float crossFadeDuration = 0.1f;  // seconds
    static inline const int LocomotionHash = engine::Animator::StringToHash("Locomotion");
    static inline const int JumpHash = engine::Animator::StringToHash("Jump");
    static inline const int DashHash = engine::Animator::StringToHash("Dash");
    static inline const int AttackHash = engine::Animator::StringToHash("Attack");

    BaseState(PlayerController& player, engine::Animator* animator) : player(&player), animator(animator) {}

protected:
    void CrossFadeTo(int stateHash);

    engine::Handle<PlayerController> player;
    engine::Handle<engine::Animator> animator;
};

class LocomotionState final : public BaseState {
public:
    using BaseState::BaseState;
    void OnEnter() override { CrossFadeTo(LocomotionHash); }
};

class JumpState final : public BaseState {
public:
    using BaseState::BaseState;
    void OnEnter() override { CrossFadeTo(JumpHash); }
};

class DashState final : public BaseState {
public:
    using BaseState::BaseState;
    void OnEnter() override { CrossFadeTo(DashHash); }
};

class AttackState final : public BaseState {
public:
    using BaseState::BaseState;
    void OnEnter() override { CrossFadeTo(AttackHash); }
};

}  // namespace kuvo
