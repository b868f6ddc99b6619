/*
 * Bakes a curve into a table once, then plays it by lookup. Begin samples every segment through
 * CurvePoint and stores each sample with the length travelled so far; Render eases the time, and
 * PointAt turns that fraction of the length into a position. Begin must run first, and later moves
 * of the transform don't reshape the curve.
 */
#include "engine/tween/PathTween.h"

#include "engine/core/Transform.h"

#include <algorithm>

namespace engine {

PathTween::PathTween(Transform& target, std::vector<glm::vec3> path, float duration, int samples)
    : Tween(duration), transform(&target), waypoints(std::move(path)), samplesPerSegment(std::max(1, samples)) {
    // The base class also watches the transform, so the tween ends when it is gone.
    SetTarget(target);
}

void PathTween::Begin() {
    points.clear();
    if (Transform* t = transform.Resolve()) points.push_back(t->GetPosition());
    // Only neighbouring repeats are dropped, since they would make a zero-length segment; a path
    // may still return to an earlier point.
    for (const glm::vec3& p : waypoints)
        if (points.empty() || p != points.back()) points.push_back(p);
    samples.clear();
    lengths.clear();
    if (points.empty()) return;
    samples.push_back(points.front());
    lengths.push_back(0.0f);
    for (size_t segment = 0; segment + 1 < points.size(); ++segment) {
        for (int i = 1; i <= samplesPerSegment; ++i) {
            const glm::vec3 p = CurvePoint(segment, static_cast<float>(i) / static_cast<float>(samplesPerSegment));
            lengths.push_back(lengths.back() + glm::length(p - samples.back()));
            samples.push_back(p);
        }
    }
}

glm::vec3 PathTween::CurvePoint(size_t segment, float u) const {
    const size_t last = points.size() - 1;
    const glm::vec3& p1 = points[segment];
    const glm::vec3& p2 = points[segment + 1];
    // Mirrored control points past the ends keep the curve's tangent at the ends.
    const glm::vec3 p0 = segment == 0 ? p1 + (p1 - p2) : points[segment - 1];
    const glm::vec3 p3 = segment + 1 == last ? p2 + (p2 - p1) : points[segment + 2];
    const float u2 = u * u;
    const float u3 = u2 * u;
    // At u = 0 this reduces to p1 and at u = 1 to p2, so neighbouring segments join.
    return 0.5f * ((2.0f * p1) + (-p0 + p2) * u + (2.0f * p0 - 5.0f * p1 + 4.0f * p2 - p3) * u2 +
                   (-p0 + 3.0f * p1 - 3.0f * p2 + p3) * u3);
}

glm::vec3 PathTween::PointAt(float t) const {
    if (samples.empty()) return glm::vec3(0.0f);
    const float total = lengths.back();
    if (total <= 0.0f) return samples.back();
    const float wanted = std::clamp(t, 0.0f, 1.0f) * total;
    // With lengths 0, 2, 6 and t = 0.5, wanted is 3: the search stops at 6 and f = (3 - 2) / 4 =
    // 0.25.
    const auto it = std::lower_bound(lengths.begin(), lengths.end(), wanted);
    if (it == lengths.begin()) return samples.front();
    if (it == lengths.end()) return samples.back();
    const size_t i = static_cast<size_t>(it - lengths.begin());
    const float span = lengths[i] - lengths[i - 1];
    const float f = span > 0.0f ? (wanted - lengths[i - 1]) / span : 1.0f;
    return samples[i - 1] + (samples[i] - samples[i - 1]) * f;
}

void PathTween::Render(float t) {
    Transform* target = transform.Resolve();
    if (target == nullptr || samples.empty()) return;
    target->SetPosition(PointAt(EvaluateEase(ease, t)));
}

}  // namespace engine
