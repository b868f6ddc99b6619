/*
 * Looks up the main camera afresh on each call and copies out its ray; without a camera both
 * outputs keep their old values.
 */
#include "game/actors/input/MouseRay.h"

#include "engine/render/Camera.h"

namespace kuvo {

bool TryGetMainCameraRay(glm::vec2 screenPoint, glm::vec3& outOrigin, glm::vec3& outDirection) {
    const engine::Camera* camera = engine::Camera::FindMain();
    if (camera == nullptr) return false;
    const engine::Ray ray = camera->ScreenPointToRay(screenPoint);
    outOrigin = ray.Origin;
    outDirection = ray.Direction;
    return true;
}

}  // namespace kuvo
