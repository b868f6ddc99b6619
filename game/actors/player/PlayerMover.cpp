/*
 * Turns the authored sizes into a capsule and a matching ground ray, then corrects the body's
 * velocity from what that ray finds. Awake fetches the components, sizes the capsule and
 * calibrates the sensor from it. After that, each physics step must call CheckForGround before
 * SetVelocity, because the first leaves the ground adjustment that the second adds. A change made
 * through SetExtendSensorRange shows in the next check's ray.
 */
#include "game/actors/player/PlayerMover.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/Physics.h"
#include "engine/physics/Rigidbody.h"

namespace kuvo {
namespace {

// A ray a little longer than the way down to the step zone's floor, so the ground is found at rest.
constexpr float SENSOR_RANGE_MARGIN = 1.001f;

}  // namespace

void PlayerMover::Awake() {
    engine::GameObject& object = GetGameObject();
    rb = engine::Handle<engine::Rigidbody>(object.GetComponent<engine::Rigidbody>());
    col = engine::Handle<engine::CapsuleCollider>(object.GetComponent<engine::CapsuleCollider>());
    if (engine::Rigidbody* body = rb.Resolve()) {
        // The controller applies its own gravity in HandleMomentum, so the engine's would pull a
        // second time.
        body->SetFreezeRotation(true);
        body->SetUseGravity(false);
    }
    RecalculateColliderDimensions();
}

// The capsule comes first because the sensor takes its origin from the capsule's centre.
void PlayerMover::RecalculateColliderDimensions() {
    SetColliderDimensions();
    RecalibrateSensor();
}

void PlayerMover::SetColliderDimensions() {
    engine::CapsuleCollider* capsule = col.Resolve();
    if (capsule == nullptr) return;
    // With the defaults (height 2, ratio 0.1) the capsule is 1.8 high, so its bottom lies 0.9
    // below the centre; ground held 1.1 below the centre leaves 0.2 free for steps.
    const float height = colliderHeight * (1.0f - stepHeightRatio);
    float radius = colliderThickness * 0.5f;
    // A capsule thinner in height than in width is a sphere of half its height.
    if (radius > height * 0.5f) radius = height * 0.5f;
    capsule->SetHeight(height);
    capsule->SetRadius(radius);
    capsule->SetCenter(colliderOffset * colliderHeight + glm::vec3(0.0f, stepHeightRatio * height * 0.5f, 0.0f));
}

void PlayerMover::RecalibrateSensor() {
    engine::Transform& tr = GetTransform();
    if (!sensor) sensor = std::make_unique<RaycastSensor>(tr);
    if (const engine::CapsuleCollider* capsule = col.Resolve())
        sensor->SetCastOrigin(tr.TransformPoint(capsule->GetCenter()));
    sensor->SetCastDirection(RaycastSensor::CastDirection::Down);
    RecalculateSensorLayerMask();
    const float length = colliderHeight * stepHeightRatio + colliderHeight * (1.0f - stepHeightRatio) * 0.5f;
    const float scale = tr.GetLocalScale().x;
    sensorRangePerScale = length * SENSOR_RANGE_MARGIN;
    sensor->castLength = length * scale;
}

void PlayerMover::RecalculateSensorLayerMask() {
    const int layer = GetGameObject().GetLayer();
    uint32_t mask = engine::Physics::GetLayerCollisionMask(layer);
    mask &= ~engine::LayerMask::FromLayer(engine::LayerMask::IGNORE_RAYCAST_LAYER);
    if (sensor) sensor->layermask = mask;
    currentLayer = layer;
}

float PlayerMover::GetTargetDistance(float scale) const {
    return colliderHeight * scale * (1.0f - stepHeightRatio) * 0.5f + colliderHeight * scale * stepHeightRatio;
}

void PlayerMover::CheckForGround() {
    if (!sensor) return;
    if (GetGameObject().GetLayer() != currentLayer) RecalculateSensorLayerMask();
    // Cleared before the cast so that a miss does not leave the last step's correction for
    // SetVelocity.
    currentGroundAdjustmentVelocity = glm::vec3(0.0f);
    const engine::Transform& tr = GetTransform();
    const float scale = tr.GetLocalScale().x;
    // The base range follows the current scale: a character that shrinks again (the size booster
    // ending) still reaches the ground instead of hovering at its grown height.
    float length = sensorRangePerScale * scale;
    // With the defaults at scale 1 the ray grows from 1.1011 to 1.3011, so ground a little too far
    // below is still found and the body is pulled down to it.
    if (isUsingExtendedSensorRange) length += colliderHeight * scale * stepHeightRatio;
    sensor->castLength = length;
    sensor->Cast();
    isGrounded = sensor->HasDetectedHit();
    if (!isGrounded) return;
    const float fixedStep = engine::Time::FixedDeltaTime();
    if (!(fixedStep > 0.0f)) return;
    // A hit at 1.0 against a target of 1.1 with a step of 0.02 s gives 5 units per second upwards;
    // a hit beyond the target gives a downward velocity.
    currentGroundAdjustmentVelocity = tr.Up() * ((GetTargetDistance(scale) - sensor->GetDistance()) / fixedStep);
}

void PlayerMover::SetVelocity(const glm::vec3& velocity) {
    engine::Rigidbody* body = rb.Resolve();
    if (body == nullptr || body->IsKinematic()) return;
    body->SetLinearVelocity(velocity + currentGroundAdjustmentVelocity);
}

}  // namespace kuvo
