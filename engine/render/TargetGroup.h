#pragma once
// A weighted group of transforms that a camera rig follows as one: its centre is the weighted
// mean of the members' positions, its radius the smallest sphere about that centre holding
// every member's own sphere. Members whose object is gone or whose weight is not positive are
// left out; a group with none left is empty and has no centre.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

#include <glm/glm.hpp>

#include <vector>

namespace engine {

class TargetGroup final : public Component {
public:
    struct Target {
        Handle<Transform> target;
        float weight = 1.0f;   // share of the centre, >= 0
        float radius = 0.5f;   // world units the member takes up around its position, >= 0
    };

    std::vector<Target> targets;

    // False when no member counts (all gone or weightless).
    bool IsEmpty() const;
    // The weighted centre; the object's own position when empty.
    glm::vec3 GetCenter() const;
    // Distance from the centre to the farthest member's sphere edge; 0 when empty.
    float GetRadius() const;
};

}  // namespace engine
