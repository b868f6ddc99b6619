#pragma once
// The arithmetic the on-screen sticks share: a pointer's point inside the background becomes
// an input vector (the background's edge is length 1, longer vectors are cut back to 1) and a
// knob position (at full deflection the background's size over the handle distance).
#include <glm/glm.hpp>

namespace kuvo {

struct JoystickDrag {
    glm::vec3 inputVector{0.0f};        // length at most 1, z 0
    glm::vec3 unNormalizedInput{0.0f};  // before the cut back to 1
    glm::vec2 knobPosition{0.0f};       // the knob's anchored position
};

// `localPoint` is in the background's rectangle with its pivot at the centre. A background of
// no size gives no input, and a handle distance of zero or less keeps the knob centred, rather
// than dividing by zero.
JoystickDrag ComputeJoystickDrag(glm::vec2 localPoint, glm::vec2 backgroundSize, float handleDistance);

// v cut back to length 1 when longer; vectors of length 1e-5 or less become zero when normalised.
glm::vec3 ClampToUnitLength(const glm::vec3& v);
glm::vec3 NormalizedOrZero(const glm::vec3& v);

// Clamps into [low, high]; when the range is empty (low > high) the result is `low`.
float ClampInRange(float value, float low, float high);

}  // namespace kuvo
