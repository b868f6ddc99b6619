/*
 * Adds a step scaled by frame time to the current Euler angles, so turning speed doesn't depend on
 * frame rate.
 */
#include "game/core/behaviours/Rotator.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"

namespace kuvo {

void Rotator::Update() {
    engine::Transform& transform = GetTransform();
    const glm::vec3 angles = transform.GetEulerAngles();
    transform.SetEulerAngles(angles + rotateVector * speed * 100.0f * engine::Time::DeltaTime());
}

}  // namespace kuvo
