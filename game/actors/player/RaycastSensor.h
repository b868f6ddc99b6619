#pragma once
// A ray cast from a transform along one of its axes: the character motor's ground sensor.
// Plain object, owned by its mover; the origin is kept in the transform's local space, so the
// ray moves and scales with it.
#include "engine/core/Object.h"
#include "engine/physics/RaycastHit.h"

#include <cstdint>
#include <glm/glm.hpp>

namespace engine {
class Collider;
class Transform;
}  // namespace engine

namespace kuvo {

class RaycastSensor {
public:
    // An axis of the transform; Backward, Left and Down are the negated Forward, Right and Up.
    enum class CastDirection : int { Forward = 0, Right = 1, Up = 2, Backward = 3, Left = 4, Down = 5 };

    explicit RaycastSensor(engine::Transform& tr);

    float castLength = 1.0f;   // world units
    uint32_t layermask = 255;  // layers 0 to 7
    glm::vec3 origin{0.0f};    // ray start in the local space of the transform

    // Casts from the origin along the direction up to castLength, ignoring triggers.
    void Cast();
    bool HasDetectedHit() const { return hasHit; }
    float GetDistance() const { return hitInfo.distance; }
    glm::vec3 GetNormal() const { return hitInfo.normal; }
    glm::vec3 GetPosition() const { return hitInfo.point; }
    // Null for the flat ground, a miss, or a collider that went since.
    engine::Collider* GetCollider() const { return hitInfo.GetCollider(); }
    engine::Transform* GetTransform() const { return hitInfo.GetTransform(); }
    const engine::RaycastHit& GetHit() const { return hitInfo; }

    // Stores a world point as the origin (in the transform's local space).
    void SetCastOrigin(const glm::vec3& worldPoint);
    void SetCastDirection(CastDirection direction) { castDirection = direction; }
    CastDirection GetCastDirection() const { return castDirection; }
    // The world direction of an axis of `tr`; a value outside the list gives (1, 1, 1).
    static glm::vec3 DirectionOf(const engine::Transform& tr, CastDirection direction);

private:
    engine::Handle<engine::Transform> tr;
    CastDirection castDirection = CastDirection::Forward;
    engine::RaycastHit hitInfo;
    bool hasHit = false;
};

}  // namespace kuvo
