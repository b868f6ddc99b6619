#pragma once
// Keeps a camera at an unobstructed distance from a pivot (this object): each frame, after the
// updates, the camera sits on the line from the pivot to its wished-for place, pulled in front of
// whatever is in the way and eased back out once the way is clear. Nothing in the game refers to
// it; it acts where a scene places it.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/physics/LayerMask.h"

#include <cstdint>
#include <glm/glm.hpp>

namespace engine {
class Transform;
}

namespace kuvo {

class CameraDistanceRaycaster final : public engine::Component {
public:
    static constexpr float PROBE_RADIUS = 0.5f;

    // ---- Authored ----
    engine::Handle<engine::Transform> cameraTransform;        // the camera to place
    engine::Handle<engine::Transform> cameraTargetTransform;  // where it sits when nothing is in the way
    uint32_t layerMask = engine::LayerMask::EVERYTHING;
    float minimumDistanceFromObstacles = 0.1f;
    float smoothingFactor = 25.0f;  // share of the gap closed per second

    // The free distance from the pivot along `castDirection` (its length is the wished distance).
    float GetCameraDistance(const glm::vec3& castDirection) const;
    float GetCurrentDistance() const { return currentDistance; }

    void Awake() override;
    void LateUpdate() override;

private:
    float currentDistance = 0.0f;
};

}  // namespace kuvo
