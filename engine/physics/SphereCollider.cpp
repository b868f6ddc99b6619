/*
 * Gives a sphere its ground circle and half height, both the radius times the largest scale axis:
 * 0.5 at scale (1, 3, 2) gives 1.5.
 */
#include "engine/physics/SphereCollider.h"

#include <algorithm>

namespace engine {

void SphereCollider::SetRadius(float value) {
    // Negative values become zero.
    radius = std::max(value, 0.0f);
    MarkShapeDirty();
}

void SphereCollider::BuildFootprint(const glm::vec3& scale, std::vector<FootprintShape>& out) const {
    FootprintShape circle;
    circle.kind = FootprintShape::Kind::Circle;
    circle.radius = radius * std::max({scale.x, scale.y, scale.z});
    out.push_back(circle);
}

float SphereCollider::GetHalfHeight(const glm::vec3& scale) const { return radius * std::max({scale.x, scale.y, scale.z}); }

}  // namespace engine
