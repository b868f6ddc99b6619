#pragma once
// The character's physical body: it sizes the capsule collider from the authored height and
// thickness, keeps a ground sensor pointing down, and writes each physics step's velocity to the
// rigid body together with a ground adjustment that holds the capsule at step height above the
// ground (the ground is reached again within one step). Needs a Rigidbody and a CapsuleCollider
// on its object; rotation and the engine's gravity are switched off.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "game/actors/player/RaycastSensor.h"

#include <glm/glm.hpp>
#include <memory>

namespace engine {
class CapsuleCollider;
class Rigidbody;
}  // namespace engine

namespace kuvo {

class PlayerMover final : public engine::Component {
public:
    // ---- Authored ----
    float stepHeightRatio = 0.1f;    // share of colliderHeight kept free below the capsule
    float colliderHeight = 2.0f;     // full height, step zone included
    float colliderThickness = 1.0f;  // capsule diameter
    glm::vec3 colliderOffset{0.0f};  // capsule centre offset, in units of colliderHeight
    // Lengthen the ground ray by the step zone (the controller sets it every physics step).
    bool isUsingExtendedSensorRange = true;

    // Casts the ground ray and sets the ground adjustment (zero without ground).
    void CheckForGround();
    bool IsGrounded() const { return isGrounded; }
    glm::vec3 GetGroundNormal() const { return sensor ? sensor->GetNormal() : glm::vec3(0.0f); }
    // `velocity` plus the ground adjustment, unless the body is kinematic.
    void SetVelocity(const glm::vec3& velocity);
    void SetExtendSensorRange(bool value) { isUsingExtendedSensorRange = value; }
    // Re-sizes the capsule and recalibrates the sensor (after an edit of the authored values).
    void RecalculateColliderDimensions();

    glm::vec3 GetGroundAdjustmentVelocity() const { return currentGroundAdjustmentVelocity; }
    // The ray length of the last check, world units.
    float GetSensorRange() const { return sensor ? sensor->castLength : 0.0f; }
    // The distance from the sensor's origin to the ground the capsule is held at, for scale s.
    float GetTargetDistance(float scale) const;
    const RaycastSensor* GetSensor() const { return sensor.get(); }

    void Awake() override;

private:
    void SetColliderDimensions();
    void RecalibrateSensor();
    void RecalculateSensorLayerMask();

    engine::Handle<engine::Rigidbody> rb;
    engine::Handle<engine::CapsuleCollider> col;
    std::unique_ptr<RaycastSensor> sensor;
    bool isGrounded = false;
    float sensorRangePerScale = 0.0f;  // the base range at scale 1
    glm::vec3 currentGroundAdjustmentVelocity{0.0f};
    int currentLayer = -1;
};

}  // namespace kuvo
