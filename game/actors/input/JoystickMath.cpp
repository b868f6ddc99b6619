/*
 * Turns a pointer position into stick input and knob offset, with guards that return zeros for
 * sizes or points that cannot be divided or measured.
 */
#include "game/actors/input/JoystickMath.h"

#include <algorithm>
#include <cmath>

namespace kuvo {

namespace {

constexpr float NORMALIZE_EPSILON = 1e-5f;

}  // namespace

glm::vec3 NormalizedOrZero(const glm::vec3& v) {
    const float length = glm::length(v);
    return length > NORMALIZE_EPSILON ? v / length : glm::vec3(0.0f);
}

glm::vec3 ClampToUnitLength(const glm::vec3& v) {
    return glm::length(v) > 1.0f ? NormalizedOrZero(v) : v;
}

float ClampInRange(float value, float low, float high) {
    return std::max(low, std::min(value, high));
}

JoystickDrag ComputeJoystickDrag(glm::vec2 localPoint, glm::vec2 backgroundSize, float handleDistance) {
    JoystickDrag drag;
    // Written as a negated comparison so that a NaN size is rejected too.
    if (!(backgroundSize.x > 0.0f) || !(backgroundSize.y > 0.0f)) return drag;
    if (!std::isfinite(localPoint.x) || !std::isfinite(localPoint.y)) return drag;
    // With a 200 by 200 background, a point at (150, 0) and handle distance 4, raw is (1.5, 0),
    // the input is cut to (1, 0) and the knob sits at 200 / 4 = 50.
    const glm::vec3 raw(2.0f * localPoint.x / backgroundSize.x, 2.0f * localPoint.y / backgroundSize.y, 0.0f);
    drag.unNormalizedInput = raw;
    drag.inputVector = ClampToUnitLength(raw);
    if (handleDistance > 0.0f) {
        drag.knobPosition = {drag.inputVector.x * backgroundSize.x / handleDistance,
                             drag.inputVector.y * backgroundSize.y / handleDistance};
    }
    return drag;
}

}  // namespace kuvo
