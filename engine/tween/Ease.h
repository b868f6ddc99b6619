#pragma once
// The standard easing curves. Evaluate maps normalised time t in [0, 1] to eased progress;
// Back and Elastic overshoot outside [0, 1] on purpose. Every curve gives 0 at 0 and 1 at 1.
namespace engine {

enum class Ease {
    Linear,
    InSine, OutSine, InOutSine,
    InQuad, OutQuad, InOutQuad,
    InCubic, OutCubic, InOutCubic,
    InQuart, OutQuart, InOutQuart,
    InQuint, OutQuint, InOutQuint,
    InExpo, OutExpo, InOutExpo,
    InCirc, OutCirc, InOutCirc,
    InElastic, OutElastic, InOutElastic,
    InBack, OutBack, InOutBack,
    InBounce, OutBounce, InOutBounce,
};

inline constexpr Ease DEFAULT_EASE = Ease::OutQuad;

float EvaluateEase(Ease ease, float t);

}  // namespace engine
