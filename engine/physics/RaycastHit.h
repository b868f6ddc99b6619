#pragma once
// Results of the physics queries.
#include "engine/core/Bounds.h"
#include "engine/core/Object.h"

#include <glm/glm.hpp>

namespace engine {

class Collider;
class Transform;

// How a query treats trigger colliders. UseGlobal follows Physics::GetQueriesHitTriggers().
enum class QueryTriggerInteraction { UseGlobal = 0, Ignore = 1, Collide = 2 };

struct RaycastHit {
    glm::vec3 point{0.0f};
    glm::vec3 normal{0.0f};
    float distance = 0.0f;
    bool hitGround = false;              // the flat ground (y = 0) answered, not a collider
    Handle<Collider> collider;           // null for the ground, or once the collider is gone

    Collider* GetCollider() const;
    Transform* GetTransform() const;     // the hit collider's transform, or null
};


}  // namespace engine
