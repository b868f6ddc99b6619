/*
 * Reduces a box to a rectangle on the ground and a half height under the given scale; SetSize
 * raises negative axes to zero before marking the shape dirty.
 */
#include "engine/physics/BoxCollider.h"

namespace engine {

void BoxCollider::SetSize(const glm::vec3& value) {
    size = glm::max(value, glm::vec3(0.0f));
    MarkShapeDirty();
}

void BoxCollider::BuildFootprint(const glm::vec3& scale, std::vector<FootprintShape>& out) const {
    FootprintShape box;
    box.kind = FootprintShape::Kind::Box;
    box.halfExtents = glm::vec2(size.x * scale.x, size.z * scale.z) * 0.5f;
    out.push_back(box);
}

float BoxCollider::GetHalfHeight(const glm::vec3& scale) const { return size.y * scale.y * 0.5f; }

}  // namespace engine
