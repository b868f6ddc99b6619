/*
 * Turns a rhythm into a controller in which the Walk flag swaps idle and walking, and the Die
 * trigger leads to dying.
 */
#include "game/actors/WalkerAnimator.h"

#include "engine/render/SpriteRenderer.h"

namespace kuvo {

std::shared_ptr<const engine::AnimatorController> MakeWalkerAnimator(const WalkerRhythm& rhythm) {
    auto c = std::make_shared<engine::AnimatorController>();
    c->Parameters = {{"Walk", engine::AnimatorParameterType::Bool}, {"Die", engine::AnimatorParameterType::Trigger}};
    engine::AnimatorStateDesc idle{"Idle"};
    idle.Length = rhythm.IdleLength;
    idle.Pulse = rhythm.IdlePulse;
    // Fixed for every walker, unlike the length and pulse, which come from the rhythm.
    idle.Bob = 0.02f;
    engine::AnimatorStateDesc walk{"Walk"};
    walk.Length = rhythm.WalkLength;
    walk.Bob = rhythm.WalkBob;
    walk.Pulse = rhythm.WalkPulse;
    engine::AnimatorStateDesc die{"Die"};
    die.Length = 0.6f;
    // Dying plays once, and no transition below names Die as its source, so a later Walk change
    // can't revive the character.
    die.Loop = false;
    die.Pulse = 0.3f;
    die.Tint = {0.35f, 0.35f, 0.42f, 1.0f};
    // The descriptions are copied here, so they must be filled in before this line.
    c->States = {idle, walk, die};
    c->Transitions = {
        {"", "Die", {{"Die", engine::AnimatorConditionMode::If}}, 0.05f},
        {"Idle", "Walk", {{"Walk", engine::AnimatorConditionMode::If}}, 0.05f},
        {"Walk", "Idle", {{"Walk", engine::AnimatorConditionMode::IfNot}}, 0.1f},
    };
    c->DefaultState = "Idle";
    return c;
}

}  // namespace kuvo
