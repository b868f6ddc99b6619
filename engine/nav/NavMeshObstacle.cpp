/*
 * Keeps the list of enabled obstacles and works out the ground each one covers in world x, z.
 * OnEnable and OnDisable maintain the list, and the footprint methods read the transform afresh at
 * each call. One gives a turned box or a circle, the other a polygon of corner points; both append
 * to the caller's vector.
 */
#include "engine/nav/NavMeshObstacle.h"

#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
std::vector<NavMeshObstacle*>& Active() {
    static std::vector<NavMeshObstacle*> active;
    return active;
}
}  // namespace

const std::vector<NavMeshObstacle*>& NavMeshObstacle::GetActiveObstacles() { return Active(); }

void NavMeshObstacle::OnEnable() {
    static uint64_t nextSequence = 1;
    // A repeated enable keeps its place and number. Enabling again after a disable takes a new
    // number at the end, so the list stays sorted by sequence.
    if (std::find(Active().begin(), Active().end(), this) != Active().end()) return;
    sequence = nextSequence++;
    Active().push_back(this);
}

// Does nothing when the obstacle isn't listed, so the destructor can call it again.
void NavMeshObstacle::OnDisable() { Active().erase(std::remove(Active().begin(), Active().end(), this), Active().end()); }

NavMeshObstacle::~NavMeshObstacle() { OnDisable(); }

void NavMeshObstacle::GetWorldFootprintShapes(std::vector<WorldFootprintShape>& out) const {
    const Transform& t = GetTransform();
    const glm::vec3 c = t.TransformPoint(center);
    const glm::vec3 s = t.GetLossyScale();
    WorldFootprintShape placed;
    placed.center = glm::vec2(c.x, c.z);
    if (shape == NavMeshObstacleShape::Capsule) {
        placed.kind = FootprintShape::Kind::Circle;
        // A circle can't stretch, so the larger ground scale wins: radius 0.5 at scale (2, 1, 3)
        // gives 1.5.
        placed.radius = radius * std::max(std::abs(s.x), std::abs(s.z));
    } else {
        // The turn of the box's x axis on the ground, counter-clockwise in (x, z).
        const glm::vec3 axis = t.GetRotation() * glm::vec3(1.0f, 0.0f, 0.0f);
        placed.kind = FootprintShape::Kind::Box;
        // Mirrored scales are made positive: size x 2 at scale -1.5 gives a half extent of 1.5.
        placed.halfExtents = glm::abs(glm::vec2(size.x * s.x, size.z * s.z)) * 0.5f;
        placed.angle = std::atan2(axis.z, axis.x);
    }
    out.push_back(placed);
}

void NavMeshObstacle::GetWorldFootprint(std::vector<glm::vec2>& out) const {
    const Transform& t = GetTransform();
    if (shape == NavMeshObstacleShape::Capsule) {
        const glm::vec3 c = t.TransformPoint(center);
        const glm::vec3 s = t.GetLossyScale();
        // Dividing by cos(15°) puts the middle of each of the 12 edges on the circle, so the
        // polygon contains it; radius 1 puts the corners at about 1.035.
        const float r = radius * std::max(std::abs(s.x), std::abs(s.z)) / std::cos(3.14159265f / 12.0f);
        for (int i = 0; i < 12; ++i) {
            const float a = 2.0f * 3.14159265f * static_cast<float>(i) / 12.0f;
            out.emplace_back(c.x + r * std::cos(a), c.z + r * std::sin(a));
        }
        return;
    }
    const glm::vec3 h = size * 0.5f;
    // Corners through the full transform keep rotation and scale; counter-clockwise in (x, z).
    for (glm::vec3 corner : {glm::vec3(-h.x, 0.0f, -h.z), glm::vec3(-h.x, 0.0f, h.z), glm::vec3(h.x, 0.0f, h.z),
                             glm::vec3(h.x, 0.0f, -h.z)}) {
        // Each corner is transformed in 3D before y is dropped, so a tilted box yields its
        // mid-plane's outline seen from above.
        const glm::vec3 w = t.TransformPoint(center + corner);
        out.emplace_back(w.x, w.z);
    }
}

}  // namespace engine
