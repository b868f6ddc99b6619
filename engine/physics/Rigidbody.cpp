/*
 * Keeps a body's settings and hands them to its Box2D body while there is one. Setters store the
 * value first and touch Box2D only when body is set, so they can also be called without one. Mode,
 * constraint and mass changes go through the world's RefreshRigidbody, while velocity and position
 * are written straight to the body.
 */
#include "engine/physics/Rigidbody.h"

#include "engine/core/Debug.h"
#include "engine/core/Transform.h"
#include "engine/physics/PhysicsWorld.h"

#include <box2d/box2d.h>

namespace engine {

Rigidbody::~Rigidbody() {
    // Its object is being torn down: the riders' own destructors take them out.
    if (PhysicsWorld* world = PhysicsWorld::Find(); world != nullptr && body != nullptr) world->RemoveRigidbody(*this, false);
}

void Rigidbody::OnEnable() { PhysicsWorld::Get().AddRigidbody(*this); }
void Rigidbody::OnDisable() { PhysicsWorld::Get().RemoveRigidbody(*this); }

void Rigidbody::SetIsKinematic(bool value) {
    if (isKinematic == value) return;
    isKinematic = value;
    if (body != nullptr) {
        // The transform may have moved since the last step; start from where it is now.
        lastPosition = glm::vec3(PhysicsWorld::WorldMatrix(GetTransform())[3]);
        PhysicsWorld::Get().RefreshRigidbody(*this);
    }
}

bool Rigidbody::GetFreezeRotation() const { return HasConstraint(constraints, RigidbodyConstraints::FreezeRotationY); }

// Sets or clears all three rotation bits, though GetFreezeRotation reads just the Y bit. With
// FreezePositionX (2) set, true gives 2 | 112 = 114, and false gives 2 again.
void Rigidbody::SetFreezeRotation(bool value) {
    const uint32_t bits = static_cast<uint32_t>(constraints);
    const uint32_t rotation = static_cast<uint32_t>(RigidbodyConstraints::FreezeRotation);
    SetConstraints(static_cast<RigidbodyConstraints>(value ? (bits | rotation) : (bits & ~rotation)));
}

void Rigidbody::SetConstraints(RigidbodyConstraints value) {
    constraints = value;
    if (body != nullptr) PhysicsWorld::Get().RefreshRigidbody(*this);
}

void Rigidbody::SetMass(float value) {
    // Written as a negation so that NaN is refused too.
    if (!(value > 0.0f)) {
        Debug::LogErrorFormat("Rigidbody::SetMass: mass {} must be above zero", value);
        return;
    }
    mass = value;
    if (body != nullptr) PhysicsWorld::Get().RefreshRigidbody(*this);
}

glm::vec3 Rigidbody::GetLinearVelocity() const { return velocity; }

void Rigidbody::SetLinearVelocity(const glm::vec3& value) {
    if (!std::isfinite(value.x) || !std::isfinite(value.y) || !std::isfinite(value.z)) {
        Debug::LogError("Rigidbody::SetLinearVelocity: velocity is not finite, ignored");
        return;
    }
    velocity = value;
    ApplyVelocityToBody();
}

void Rigidbody::SetPosition(const glm::vec3& world) {
    GetTransform().SetPosition(world);
    if (body != nullptr) {
        body->SetTransform(b2Vec2(world.x, world.z), body->GetAngle());
        // Keeps the teleport detection's reference pose in line with this move.
        lastPosition = world;
    }
}

void Rigidbody::ApplyVelocityToBody() {
    if (body == nullptr) return;
    // Clears any speed the Box2D body still has; the velocity field keeps its value.
    if (isKinematic) {
        body->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
        body->SetAngularVelocity(0.0f);
        return;
    }
    // World z is Box2D's y. Freezing zeroes only this copy, so GetLinearVelocity still returns the
    // full value.
    b2Vec2 v(velocity.x, velocity.z);
    if (HasConstraint(constraints, RigidbodyConstraints::FreezePositionX)) v.x = 0.0f;
    if (HasConstraint(constraints, RigidbodyConstraints::FreezePositionZ)) v.y = 0.0f;
    body->SetLinearVelocity(v);
}

}  // namespace engine
