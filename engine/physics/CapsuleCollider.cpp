/*
 * Turns a radius, a height and an axis into footprint primitives and a half height for the base
 * class. The setters clamp or reject bad input before marking the shape dirty. ScaledRadius feeds
 * both the footprint and the half height, so the two agree on the capsule's width.
 */
#include "engine/physics/CapsuleCollider.h"

#include "engine/core/Debug.h"

#include <algorithm>

namespace engine {

void CapsuleCollider::SetRadius(float value) {
    radius = std::max(value, 0.0f);
    MarkShapeDirty();
}

void CapsuleCollider::SetHeight(float value) {
    height = std::max(value, 0.0f);
    MarkShapeDirty();
}

void CapsuleCollider::SetDirection(int axis) {
    if (axis < 0 || axis > 2) {
        Debug::LogErrorFormat("CapsuleCollider::SetDirection: axis {} is not 0, 1 or 2", axis);
        return;
    }
    direction = axis;
    MarkShapeDirty();
}

float CapsuleCollider::ScaledRadius(const glm::vec3& scale) const {
    switch (direction) {
        case 0: return radius * std::max(scale.y, scale.z);
        case 2: return radius * std::max(scale.x, scale.y);
        default: return radius * std::max(scale.x, scale.z);
    }
}

void CapsuleCollider::BuildFootprint(const glm::vec3& scale, std::vector<FootprintShape>& out) const {
    const float r = ScaledRadius(scale);
    if (direction == 1) {
        FootprintShape circle;
        circle.radius = r;
        out.push_back(circle);
        return;
    }
    // Lying down: a stadium along x (direction 0) or z (direction 2) of the ground plane.
    const float axisScale = direction == 0 ? scale.x : scale.z;
    // The height includes the round ends, so the radius comes off each half: height 2, radius 0.5
    // and scale 1 leave 1 - 0.5 = 0.5. A capsule shorter than its width would go negative and is
    // held at 0.
    const float halfSegment = std::max(height * axisScale * 0.5f - r, 0.0f);
    const glm::vec2 axis = direction == 0 ? glm::vec2(1.0f, 0.0f) : glm::vec2(0.0f, 1.0f);
    FootprintShape box;
    box.kind = FootprintShape::Kind::Box;
    box.halfExtents = direction == 0 ? glm::vec2(halfSegment, r) : glm::vec2(r, halfSegment);
    if (halfSegment > 0.0f) out.push_back(box);
    for (float side : {-1.0f, 1.0f}) {
        FootprintShape end;
        end.radius = r;
        end.center = axis * (side * halfSegment);
        out.push_back(end);
        // With no straight part both ends share one centre, so a second circle would only
        // duplicate the first.
        if (halfSegment == 0.0f) break;
    }
}

float CapsuleCollider::GetHalfHeight(const glm::vec3& scale) const {
    const float r = ScaledRadius(scale);
    if (direction != 1) return r;
    return std::max(height * scale.y * 0.5f, r);
}

}  // namespace engine
