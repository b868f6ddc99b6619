/*
 * Reduces a set of weighted transforms to one centre and one radius, passing over members that
 * don't count.
 */
#include "engine/render/TargetGroup.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Writes out even when it returns false, so callers must test the result first. A NaN weight fails
// the comparison and an infinite one the finiteness test.
bool Counts(const TargetGroup::Target& t, const Transform*& out) {
    out = t.target.Resolve();
    return out != nullptr && t.weight > 0.0f && std::isfinite(t.weight);
}

}  // namespace

bool TargetGroup::IsEmpty() const {
    const Transform* transform = nullptr;
    return std::none_of(targets.begin(), targets.end(), [&](const Target& t) { return Counts(t, transform); });
}

glm::vec3 TargetGroup::GetCenter() const {
    glm::vec3 sum{0.0f};
    float weights = 0.0f;
    for (const Target& t : targets) {
        const Transform* transform = nullptr;
        if (!Counts(t, transform)) continue;
        sum += transform->GetPosition() * t.weight;
        weights += t.weight;
    }
    // Weights 1 and 3 at x = 0 and x = 4 give 12 / 4 = 3.
    return weights > 0.0f ? sum / weights : GetTransform().GetPosition();
}

float TargetGroup::GetRadius() const {
    if (IsEmpty()) return 0.0f;
    const glm::vec3 centre = GetCenter();
    float radius = 0.0f;
    for (const Target& t : targets) {
        const Transform* transform = nullptr;
        if (!Counts(t, transform)) continue;
        // A negative member radius counts as zero, so it can't shrink the group.
        radius = std::max(radius, glm::length(transform->GetPosition() - centre) + std::max(0.0f, t.radius));
    }
    return radius;
}

}  // namespace engine
