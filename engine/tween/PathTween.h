#pragma once
// Moves a transform's world position along a Catmull-Rom curve: from where it is when the tween
// starts, through every waypoint in order, at an even speed along the curve (its length measured
// with `samplesPerSegment` samples per segment). The curve passes exactly through each waypoint.
#include "engine/core/Object.h"
#include "engine/tween/Tween.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

class Transform;

class PathTween final : public Tween {
public:
    PathTween(Transform& target, std::vector<glm::vec3> waypoints, float duration, int samplesPerSegment);

    // The point at fraction `t` (0..1) of the curve's length; valid once the tween has started.
    glm::vec3 PointAt(float t) const;

protected:
    void Begin() override;
    void Render(float t) override;

private:
    glm::vec3 CurvePoint(size_t segment, float u) const;

    Handle<Transform> transform;
    std::vector<glm::vec3> waypoints;
    std::vector<glm::vec3> points;    // start position, then the waypoints (repeats dropped)
    std::vector<glm::vec3> samples;   // along the curve
    std::vector<float> lengths;       // running length at each sample
    int samplesPerSegment;
};

}  // namespace engine
