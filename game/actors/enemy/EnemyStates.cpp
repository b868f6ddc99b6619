/*
 * Drives a boss's NavMeshAgent and Animator, one behaviour per state. The states share that agent,
 * so idle, wander and chase each set its stop flag again on entry instead of relying on what the
 * last state left. Idle waits and then asks the boss to move on, wander walks between random
 * points around its start, and chase keeps retargeting the player. Wander and chase copy the
 * boss's speed when they are built, not when they are entered.
 */
#include "game/actors/enemy/EnemyStates.h"

#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/render/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "game/actors/enemy/Enemy.h"
#include "game/level/MapController.h"

#include <glm/gtx/norm.hpp>

namespace kuvo::AdvanceState {
namespace {

// A uniform point inside the unit sphere.
glm::vec3 InsideUnitSphere() {
    // Draws from the enclosing cube and throws away what falls outside the sphere, which keeps the
    // spread even. (0.9, 0.9, 0.9) has squared length 2.43 and is drawn again; about half the
    // draws pass.
    for (;;) {
        const glm::vec3 p{engine::Random::Range(-1.0f, 1.0f), engine::Random::Range(-1.0f, 1.0f),
                          engine::Random::Range(-1.0f, 1.0f)};
        if (glm::length2(p) <= 1.0f) return p;
    }
}

}  // namespace

const int EnemyBaseState::IdleHash = engine::Animator::StringToHash("Idle");
const int EnemyBaseState::WalkHash = engine::Animator::StringToHash("Walk");
const int EnemyBaseState::DieHash = engine::Animator::StringToHash("Die");

// The updates call this before they change isWalking, so the animator sees a change one frame
// later.
void EnemyBaseState::ApplyWalk() {
    if (animator != nullptr) animator->SetBool(WalkHash, isWalking);
}

// ---- Idle ----

EnemyIdleState::EnemyIdleState(Enemy& enemy, engine::Animator* animator, engine::NavMeshAgent& agent)
    : EnemyBaseState(enemy, animator), agent(agent), duration(enemy.GetSetting().IdleTime) {}

void EnemyIdleState::OnEnter() {
    isWalking = false;
    agent.SetIsStopped(true);
    time = duration;
}

void EnemyIdleState::Update() {
    ApplyWalk();
    // With a duration of 1 s and frames of 0.25 s, four updates count down to 0 and the fifth
    // calls SwitchState. Refilling the time first makes the call repeat after another full wait if
    // the boss is still idle.
    if (time > 0.0f) {
        time -= engine::Time::DeltaTime();
        return;
    }
    time = duration;
    // A full idle time frees the boss even before its start wait ends.
    enemy.SwitchState();
}

// ---- Wander ----

EnemyWanderState::EnemyWanderState(Enemy& enemy, engine::Animator* animator, engine::NavMeshAgent& agent,
                                   float wanderRadius)
    : EnemyBaseState(enemy, animator),
      agent(agent),
      startPoint(enemy.GetTransform().GetPosition()),
      wanderRadius(wanderRadius),
      idleTime(enemy.GetSetting().IdleTime) {
    agent.SetSpeed(enemy.GetSpeed());
    isWalking = true;
}

void EnemyWanderState::OnEnter() {
    isWalking = true;
    agent.SetIsStopped(false);
    // Set on each entry because chase shares the agent and leaves a much shorter distance behind.
    agent.SetStoppingDistance(Enemy::WANDER_STOPPING_DISTANCE);
}

void EnemyWanderState::OnExit() {
    // Coming back to wander picks a new point at once.
    idleTickTime = idleTime;
}

// Being within the stopping distance is not enough: with 1.5 left of 2.0 the boss still counts as
// walking until its path is gone or its velocity is exactly zero. A pending path never counts as
// reached.
bool EnemyWanderState::HasReachedDestination() const {
    return !agent.PathPending() && agent.GetRemainingDistance() <= agent.GetStoppingDistance() &&
           (!agent.HasPath() || glm::length2(agent.GetVelocity()) == 0.0f);
}

void EnemyWanderState::Update() {
    ApplyWalk();
    if (!HasReachedDestination() && !enemy.Death()) {
        isWalking = true;
        enemy.SetDirection();
        return;
    }
    isWalking = false;
    // The wait starts from 0 on the first visit. Once it is full it stays full through the early
    // returns below, so a failed draw is retried next frame without waiting again.
    idleTickTime += engine::Time::DeltaTime();
    if (idleTickTime < idleTime) return;
    const glm::vec3 wish = startPoint + InsideUnitSphere() * wanderRadius;
    // Moves the wish onto walkable ground up to wanderRadius away from it, so with a radius of 10
    // the destination can lie nearly 20 from the start point.
    const auto hit = engine::NavMesh::SamplePosition(wish, wanderRadius, engine::NavMesh::WALKABLE_AREA_MASK);
    if (!hit) return;
    // Only points inside the playable interior; another draw next frame otherwise.
    const MapController* map = MapController::Instance();
    if (map != nullptr && map->IsBuilt() && !map->IsValidBossPosition(hit->position)) return;
    destination = hit->position;
    // Only a destination the agent accepts restarts the wait.
    if (agent.SetDestination(destination)) idleTickTime = 0.0f;
}

// ---- Chase ----

EnemyChaseState::EnemyChaseState(Enemy& enemy, engine::Animator* animator, engine::NavMeshAgent& agent,
                                 engine::Transform* player)
    : EnemyBaseState(enemy, animator), agent(agent), player(player) {
    agent.SetSpeed(enemy.GetSpeed());
}

void EnemyChaseState::OnEnter() {
    isWalking = true;
    agent.SetIsStopped(false);
    agent.SetStoppingDistance(Enemy::CHASE_STOPPING_DISTANCE);
}

void EnemyChaseState::Update() {
    ApplyWalk();
    // Resolved every frame because the player can vanish during a chase; the agent then keeps the
    // last destination it was given.
    engine::Transform* target = player.Resolve();
    if (enemy.Death() || target == nullptr) return;
    agent.SetDestination(target->GetPosition());
    enemy.SetDirection();
}

// ---- Die ----

EnemyDieState::EnemyDieState(Enemy& enemy, engine::Animator* animator, engine::NavMeshAgent& agent,
                             engine::Transform* player)
    : EnemyBaseState(enemy, animator), agent(agent), player(player) {}

void EnemyDieState::OnEnter() {
    isWalking = false;
    agent.SetIsStopped(true);
    if (animator != nullptr) animator->SetTrigger(DieHash);
}

// ---- Attack ----

EnemyAttackState::EnemyAttackState(Enemy& enemy, engine::Animator* animator, engine::NavMeshAgent& agent,
                                   engine::Transform* player)
    : EnemyBaseState(enemy, animator), agent(agent), player(player) {}

// Sets neither the stop flag nor the stopping distance, so the agent follows with whatever the
// state before left.
void EnemyAttackState::Update() {
    if (engine::Transform* target = player.Resolve()) agent.SetDestination(target->GetPosition());
}

}  // namespace kuvo::AdvanceState
