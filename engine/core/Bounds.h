#pragma once
// An axis-aligned box in world space.
#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

struct Bounds {
    glm::vec3 Center{0.0f};
    glm::vec3 Extents{0.0f};   // half the size on each axis

    glm::vec3 Min() const { return Center - Extents; }
    glm::vec3 Max() const { return Center + Extents; }
    glm::vec3 Size() const { return Extents * 2.0f; }

    static Bounds FromMinMax(const glm::vec3& min, const glm::vec3& max) {
        return {(min + max) * 0.5f, (max - min) * 0.5f};
    }
    // The box around this box after a transform (e.g. a unit cube by an object's matrix).
    Bounds Transformed(const glm::mat4& m) const {
        const glm::vec3 center = glm::vec3(m * glm::vec4(Center, 1.0f));
        glm::vec3 extents(0.0f);
        for (int axis = 0; axis < 3; ++axis) {
            for (int k = 0; k < 3; ++k) extents[axis] += std::abs(m[k][axis]) * Extents[k];
        }
        return {center, extents};
    }
    bool Intersects(const Bounds& other) const {
        const glm::vec3 d = glm::abs(Center - other.Center);
        return d.x <= Extents.x + other.Extents.x && d.y <= Extents.y + other.Extents.y && d.z <= Extents.z + other.Extents.z;
    }
};

}  // namespace engine
