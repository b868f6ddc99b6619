#pragma once
// The four states a boss runs through: idle, wander (around where it stood at the start), chase
// (the smaller player it detected) and die. An attack state exists for bosses that bite, though
// none is built with one.
#include "engine/core/Object.h"
#include "game/core/statemachine/IState.h"

#include <glm/glm.hpp>

#include <string_view>

namespace engine {
class Animator;
class NavMeshAgent;
class Transform;
}  // namespace engine

namespace kuvo {

class Enemy;

namespace AdvanceState {

class EnemyBaseState : public IState {
public:
    EnemyBaseState(Enemy& enemy, engine::Animator* animator) : enemy(enemy), animator(animator) {}
    virtual std::string_view Name() const = 0;

    static const int IdleHash;
    static const int WalkHash;
    static const int DieHash;

protected:
    // Sets the animator's "Walk" to isWalking, when there is an animator.
    void ApplyWalk();

    Enemy& enemy;
    engine::Animator* animator;   // the boss owns it and outlives its machine
    bool isWalking = false;
};

class EnemyIdleState final : public EnemyBaseState {
public:
    EnemyIdleState(Enemy& enemy, engine::Animator* animator, engine::NavMeshAgent& agent);
    std::string_view Name() const override { return "idle"; }
    void OnEnter() override;
    void Update() override;

private:
    engine::NavMeshAgent& agent;
    float duration;
    float time = 0.0f;
};

class EnemyWanderState final : public EnemyBaseState {
public:
    EnemyWanderState(Enemy& enemy, engine::Animator* animator, engine::NavMeshAgent& agent, float wanderRadius);
    std::string_view Name() const override { return "wander"; }
    void OnEnter() override;
    void Update() override;
    void OnExit() override;

    glm::vec3 GetStartPoint() const { return startPoint; }
    glm::vec3 GetDestination() const { return destination; }

private:
    bool HasReachedDestination() const;

    engine::NavMeshAgent& agent;
    glm::vec3 startPoint;
    float wanderRadius;
    float idleTime;
    float idleTickTime = 0.0f;
    glm::vec3 destination{0.0f};
};

class EnemyChaseState final : public EnemyBaseState {
public:
    EnemyChaseState(Enemy& enemy, engine::Animator* animator, engine::NavMeshAgent& agent, engine::Transform* player);
    std::string_view Name() const override { return "chase"; }
    void OnEnter() override;
    void Update() override;

private:
    engine::NavMeshAgent& agent;
    engine::Handle<engine::Transform> player;
};

class EnemyDieState final : public EnemyBaseState {
public:
    EnemyDieState(Enemy& enemy, engine::Animator* animator, engine::NavMeshAgent& agent, engine::Transform* player);
    std::string_view Name() const override { return "die"; }
    void OnEnter() override;

private:
    engine::NavMeshAgent& agent;
    engine::Handle<engine::Transform> player;
};

class EnemyAttackState final : public EnemyBaseState {
public:
    EnemyAttackState(Enemy& enemy, engine::Animator* animator, engine::NavMeshAgent& agent, engine::Transform* player);
    std::string_view Name() const override { return "attack"; }
    void OnEnter() override {}
    void Update() override;

private:
    engine::NavMeshAgent& agent;
    engine::Handle<engine::Transform> player;
};

}  // namespace AdvanceState
}  // namespace kuvo
