/*
 * Stops the navigation agent on death and cross-fades clips for the animator states, doing nothing
 * where the handle resolves to null.
 */
#include "game/actors/player/PlayerStates.h"

#include "game/actors/player/PlayerController.h"

namespace kuvo {

void DeadState::OnEnter() {
    if (engine::NavMeshAgent* agent = navMeshAgent.Resolve()) agent->SetIsStopped(true);
}

void BaseState::CrossFadeTo(int stateHash) {
    if (engine::Animator* a = animator.Resolve()) a->CrossFade(stateHash, crossFadeDuration);
}

}  // namespace kuvo
