#pragma once
// Base of the colliders. Every body and contact of the game lies on the flat ground, so a
// collider is simulated by its footprint on the ground plane (world x, z -> Box2D x, y); its
// height only matters to ray casts that come from above or below.
//
// A collider joins the physics world when it is enabled and its object is active, and leaves
// it when disabled, deactivated or destroyed. It is attached to the nearest enabled Rigidbody on
// its object or a parent; without one it stands still as a static collider that follows its
// transform. Offsets, sizes and scale changes (growth) re-fit the footprint before the next step.
#include "engine/core/Component.h"
#include "engine/physics/RaycastHit.h"

#include <glm/glm.hpp>

#include <cstddef>
#include <cstdint>
#include <vector>

class b2Body;
class b2Fixture;

namespace engine {

class Rigidbody;
class PhysicsWorld;

// One primitive of a footprint, in the collider object's local ground plane with scale applied.
struct FootprintShape {
    enum class Kind { Circle, Box };
    Kind kind = Kind::Circle;
    glm::vec2 center{0.0f};
    float radius = 0.0f;                 // circles
    glm::vec2 halfExtents{0.0f};         // boxes, axis-aligned in the object's frame
};

// One primitive of a footprint placed on the ground: world x, z of its centre, and for boxes the
// turn of their axes.
struct WorldFootprintShape {
    FootprintShape::Kind kind = FootprintShape::Kind::Circle;
    glm::vec2 center{0.0f};
    float radius = 0.0f;                 // circles
    glm::vec2 halfExtents{0.0f};         // boxes, along their own axes
    float angle = 0.0f;                  // boxes: radians, counter-clockwise in (x, z)
};

class Collider : public Component {
public:
    ~Collider() override;

    // --- settings ---
    bool IsTrigger() const { return isTrigger; }
    void SetIsTrigger(bool value);
    glm::vec3 GetCenter() const { return center; }     // local offset, scaled by the transform
    void SetCenter(const glm::vec3& value);

    // --- queries ---
    // The rigidbody this collider moves with, or null for a static collider.
    Rigidbody* GetAttachedRigidbody() const;
    // World bounds (footprint box and height band).
    Bounds GetBounds() const;
    // The footprint in world x, z as one convex polygon (circles become 12-gons); appended to out.
    void GetWorldFootprint(std::vector<glm::vec2>& out) const;
    // The footprint's primitives (their union is the footprint), appended to out.
    void GetWorldFootprintShapes(std::vector<WorldFootprintShape>& out) const;
    // Bumped by every change of size, offset or trigger flag; with the transform's change count
    // it tells a cache of the footprint whether it is still right.
    uint32_t GetShapeVersion() const { return shapeVersion; }
    // Rises with every joining of the world: colliders in the world are listed in this order,
    // and a collider that left and came back has a new one.
    uint64_t GetRegistrationOrder() const { return sequence; }
    // World height band [yMin, yMax] of the collider.
    void GetHeightBand(float& yMin, float& yMax) const;
    bool IsInWorld() const { return worldIndex != NOT_IN_WORLD; }

    void OnEnable() override;
    void OnDisable() override;

protected:
    // Footprint primitives in the object's local ground plane, scaled by `scale` (lossy, absolute).
    virtual void BuildFootprint(const glm::vec3& scale, std::vector<FootprintShape>& out) const = 0;
    // Half the collider's height in world units for that scale.
    virtual float GetHalfHeight(const glm::vec3& scale) const = 0;
    // Subclasses call this when a size changes.
    void MarkShapeDirty();

private:
    friend class PhysicsWorld;
    bool isTrigger = false;
    glm::vec3 center{0.0f};

    // Owned by the physics world while the collider is in it.
    b2Body* ownBody = nullptr;           // static body of a collider without rigidbody that moved
    b2Body* body = nullptr;              // the body the fixtures sit on (own, shared or the rigidbody's)
    int stillBody = -1;                  // which of the world's shared still bodies it sits on, or -1
    Handle<Rigidbody> attached;
    std::vector<b2Fixture*> fixtures;
    uint64_t sequence = 0;               // registration order, for stable query results
    size_t worldIndex = NOT_IN_WORLD;    // place in the world's collider list
    size_t pendingIndex = NOT_IN_WORLD;  // place in the world's list of colliders still to bind
    static constexpr size_t NOT_IN_WORLD = static_cast<size_t>(-1);
    glm::vec3 fittedScale{0.0f};
    glm::vec3 fittedRelPosition{0.0f};   // relative to the body's object (attached colliders)
    float fittedRelYaw = 0.0f;
    glm::vec3 lastPosition{0.0f};        // static colliders: pose written to their own body
    float lastYaw = 0.0f;
    glm::vec2 lastForward{0.0f};         // x, z of the forward column, a cheap "turned?" test
    int fittedLayer = -1;
    // Static colliders: their transform's change count when their pose was last read, so a step
    // passes the thousands of them that stood still with one comparison each.
    uint32_t readPoseStamp = 0;
    bool poseStampValid = false;
    bool shapeDirty = true;
    uint32_t shapeVersion = 0;
};

}  // namespace engine
