#pragma once
// A moving body. Dynamic bodies are driven by their velocity and pushed by the solver;
// kinematic bodies follow their transform and push dynamic ones; velocity writes to a
// kinematic body are kept but move nothing. Rotation is only ever about the up axis.
// The vertical part of the velocity is integrated by us (there is no vertical gravity: the
// flat ground carries every body).
#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <cstdint>

class b2Body;

namespace engine {

class PhysicsWorld;

enum class RigidbodyConstraints : uint32_t {
    None = 0,
    FreezePositionX = 2, FreezePositionY = 4, FreezePositionZ = 8,
    FreezeRotationX = 16, FreezeRotationY = 32, FreezeRotationZ = 64,
    FreezePosition = 14, FreezeRotation = 112, FreezeAll = 126,
};
constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint32_t>(a) | static_cast<uint32_t>(b));
}
constexpr bool HasConstraint(RigidbodyConstraints set, RigidbodyConstraints flag) {
    return (static_cast<uint32_t>(set) & static_cast<uint32_t>(flag)) == static_cast<uint32_t>(flag);
}

class Rigidbody final : public Component {
public:
    ~Rigidbody() override;

    bool IsKinematic() const { return isKinematic; }
    void SetIsKinematic(bool value);
    bool GetUseGravity() const { return useGravity; }
    void SetUseGravity(bool value) { useGravity = value; }   // kept for templates; see above
    // Rotation about the up axis is frozen by FreezeRotationY (or FreezeRotation / freezeRotation).
    bool GetFreezeRotation() const;
    void SetFreezeRotation(bool value);
    RigidbodyConstraints GetConstraints() const { return constraints; }
    void SetConstraints(RigidbodyConstraints value);
    float GetMass() const { return mass; }
    void SetMass(float value);            // kg, > 0

    glm::vec3 GetLinearVelocity() const;
    void SetLinearVelocity(const glm::vec3& value);
    // Moves the body (and its transform) at once, like a teleport.
    void SetPosition(const glm::vec3& world);

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class PhysicsWorld;
    void ApplyVelocityToBody();

    bool isKinematic = false;
    bool useGravity = true;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    float mass = 1.0f;
    glm::vec3 velocity{0.0f};

    b2Body* body = nullptr;               // owned by the physics world while enabled
    uint64_t sequence = 0;
    glm::vec3 lastPosition{0.0f};         // pose written after the last step (teleport detection)
    float lastYaw = 0.0f;
};

}  // namespace engine
