#pragma once
// The main camera's ray through a screen point (drawable pixels, origin bottom-left).
#include <glm/glm.hpp>

namespace kuvo {

// False when there is no main camera.
bool TryGetMainCameraRay(glm::vec2 screenPoint, glm::vec3& outOrigin, glm::vec3& outDirection);

}  // namespace kuvo
