#pragma once
// An explicit obstacle footprint cut out of the navigation mesh at its next build, while the
// component is enabled and its object active. A box (size x, z) or an upright capsule (radius).
#include "engine/core/Component.h"
#include "engine/physics/Collider.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine {

enum class NavMeshObstacleShape { Box, Capsule };

class NavMeshObstacle final : public Component {
public:
    NavMeshObstacleShape GetShape() const { return shape; }
    void SetShape(NavMeshObstacleShape value) { shape = value; ++shapeVersion; }
    glm::vec3 GetCenter() const { return center; }
    void SetCenter(const glm::vec3& value) { center = value; ++shapeVersion; }
    glm::vec3 GetSize() const { return size; }
    void SetSize(const glm::vec3& value) { size = value; ++shapeVersion; }        // box; metres
    float GetRadius() const { return radius; }
    void SetRadius(float value) { radius = value; ++shapeVersion; }               // capsule; metres

    // The footprint in world x, z (convex, counter-clockwise), appended to out.
    void GetWorldFootprint(std::vector<glm::vec2>& out) const;
    // The footprint as one box or circle, appended to out.
    void GetWorldFootprintShapes(std::vector<WorldFootprintShape>& out) const;
    // Bumped by every setter; with the transform's change count it tells whether a cached
    // footprint is still right.
    uint32_t GetShapeVersion() const { return shapeVersion; }
    // Rises with every enabling: the active list is in this order.
    uint64_t GetRegistrationOrder() const { return sequence; }

    // Enabled obstacles of every scene, in the order they were enabled.
    static const std::vector<NavMeshObstacle*>& GetActiveObstacles();

    void OnEnable() override;
    void OnDisable() override;
    ~NavMeshObstacle() override;

private:
    NavMeshObstacleShape shape = NavMeshObstacleShape::Box;
    glm::vec3 center{0.0f};
    glm::vec3 size{1.0f};
    float radius = 0.5f;
    uint32_t shapeVersion = 0;
    uint64_t sequence = 0;
};

}  // namespace engine
