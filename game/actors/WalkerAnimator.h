#pragma once
// The animator every walking character shares, player and bosses alike: idle breathes, walking
// bobs, dying greys it with a last puff. Only the rhythm differs between them.
#include "engine/render/Animator.h"

#include <memory>

namespace kuvo {

struct WalkerRhythm {
    float IdleLength = 1.4f;
    float IdlePulse = 0.03f;
    float WalkLength = 0.32f;
    float WalkBob = 0.14f;
    float WalkPulse = 0.04f;
};

std::shared_ptr<const engine::AnimatorController> MakeWalkerAnimator(const WalkerRhythm& rhythm);

}  // namespace kuvo
