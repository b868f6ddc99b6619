/*
 * Casts one ray from a transform and keeps the result until the next cast. Origin and axis become
 * world values at cast time, so the ray follows movement and turning, but castLength is used as it
 * stands and the owner must scale it.
 */
#include "game/actors/player/RaycastSensor.h"

#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"

namespace kuvo {

RaycastSensor::RaycastSensor(engine::Transform& tr) : tr(&tr) {}

glm::vec3 RaycastSensor::DirectionOf(const engine::Transform& tr, CastDirection direction) {
    switch (direction) {
        case CastDirection::Forward: return tr.Forward();
        case CastDirection::Right: return tr.Right();
        case CastDirection::Up: return tr.Up();
        case CastDirection::Backward: return -tr.Forward();
        case CastDirection::Left: return -tr.Right();
        case CastDirection::Down: return -tr.Up();
    }
    return glm::vec3(1.0f);
}

void RaycastSensor::Cast() {
    const engine::Transform* t = tr.Resolve();
    // Cleared before the null check, so a lost transform reads as no hit instead of repeating the
    // last one.
    hitInfo = engine::RaycastHit{};
    hasHit = false;
    if (t == nullptr) return;
    const glm::vec3 start = t->TransformPoint(origin);
    const glm::vec3 direction = DirectionOf(*t, castDirection);
    hasHit = engine::Physics::Raycast(start, direction, hitInfo, castLength, layermask,
                                      engine::QueryTriggerInteraction::Ignore);
}

void RaycastSensor::SetCastOrigin(const glm::vec3& worldPoint) {
    if (const engine::Transform* t = tr.Resolve()) origin = t->InverseTransformPoint(worldPoint);
}

}  // namespace kuvo
