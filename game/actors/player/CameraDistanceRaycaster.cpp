/*
 * Places a camera along the line from this object to a target, at a smoothed distance. LateUpdate
 * asks GetCameraDistance how far a sphere can travel towards the target, moves currentDistance
 * part of the way there and sets the camera from it. Only the distance is smoothed; the direction
 * follows the target at once.
 */
#include "game/actors/player/CameraDistanceRaycaster.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/Physics.h"

#include <algorithm>

namespace kuvo {

void CameraDistanceRaycaster::Awake() {
    // Clears this layer whatever mask was authored, so objects on it never block the camera.
    layerMask &= ~engine::LayerMask::FromLayer(engine::LayerMask::IGNORE_RAYCAST_LAYER);
    // Starting from the real distance keeps the first frames from easing out from zero.
    if (const engine::Transform* target = cameraTargetTransform.Resolve())
        currentDistance = glm::distance(target->GetPosition(), GetTransform().GetPosition());
}

float CameraDistanceRaycaster::GetCameraDistance(const glm::vec3& castDirection) const {
    const float wished = glm::length(castDirection);
    // Written as a negation so that NaN is caught as well as zero, before the division below.
    if (!(wished > 0.0f)) return 0.0f;
    engine::RaycastHit hit;
    // The cast reaches past the wished place by the margin, so an obstacle just behind it counts
    // too. With 5 wished and a margin of 0.1 it covers 5.1: a hit at 5.05 gives 4.95, and one at 3
    // gives 2.9.
    const bool blocked = engine::Physics::SphereCast(GetTransform().GetPosition(), PROBE_RADIUS, castDirection / wished,
                                                     hit, wished + minimumDistanceFromObstacles, layerMask,
                                                     engine::QueryTriggerInteraction::Ignore);
    if (!blocked) return wished;
    return std::max(0.0f, hit.distance - minimumDistanceFromObstacles);
}

void CameraDistanceRaycaster::LateUpdate() {
    engine::Transform* camera = cameraTransform.Resolve();
    const engine::Transform* target = cameraTargetTransform.Resolve();
    if (camera == nullptr || target == nullptr) return;
    const glm::vec3 pivot = GetTransform().GetPosition();
    const glm::vec3 direction = target->GetPosition() - pivot;
    const float length = glm::length(direction);
    const float free = GetCameraDistance(direction);
    // A frame of 0.02 s at factor 25 closes half the gap. From 0.04 s on the share is held at 1,
    // so a slow frame lands on the free distance and doesn't overshoot it.
    const float t = std::clamp(engine::Time::DeltaTime() * smoothingFactor, 0.0f, 1.0f);
    currentDistance += (free - currentDistance) * t;
    // With the target on the pivot there is no direction to divide out, and the camera stays put.
    if (length > 0.0f) camera->SetPosition(pivot + direction / length * currentDistance);
}

}  // namespace kuvo
