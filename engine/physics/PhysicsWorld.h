#pragma once
// The Box2D world behind Physics and the components. Internal to engine/physics and engine/nav.
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"

#include <box2d/box2d.h>
#include <glm/glm.hpp>

#include <array>
#include <cstdint>
#include <span>
#include <unordered_map>
#include <vector>

namespace engine {

class Collider;
class Component;
class Rigidbody;
class GameObject;
class Transform;

// A pose on the ground plane: Box2D position and angle.
struct GroundPose {
    b2Vec2 position{0.0f, 0.0f};
    float angle = 0.0f;
};

class PhysicsWorld final : public b2ContactListener, public b2ContactFilter {
public:
    // The one world; made on first use, which also hooks it into the frame loop's fixed steps.
    static PhysicsWorld& Get();
    // The world if it was made, else null (teardown paths must not make one).
    static PhysicsWorld* Find();
    ~PhysicsWorld() override;

    // A collider joins the list at once and gets its Box2D body and fixtures before the next
    // step or query: pooled objects made active and put away again in one go (a map being
    // laid out) then cost nothing in Box2D.
    void AddCollider(Collider& collider);
    void RemoveCollider(Collider& collider);
    void AddRigidbody(Rigidbody& body);
    // `rebindRiders`: its colliders stand on their own afterwards (false while objects are torn down).
    void RemoveRigidbody(Rigidbody& body, bool rebindRiders = true);
    // The collider's size, offset or trigger flag changed.
    void RefitCollider(Collider& collider) { FitCollider(collider); }
    // Body type, constraints or mass changed.
    void RefreshRigidbody(Rigidbody& body);

    void Step(float seconds);
    void SyncTransforms();

    bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                 uint32_t layerMask, QueryTriggerInteraction triggers);
    bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                    float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers);
    int OverlapSphere(const glm::vec3& center, float radius, std::span<Handle<Collider>> results,
                      uint32_t layerMask, QueryTriggerInteraction triggers);

    void IgnoreLayerCollision(int layerA, int layerB, bool ignore);
    bool GetIgnoreLayerCollision(int layerA, int layerB) const;
    uint32_t GetLayerCollisionMask(int layer) const;
    void ResetSettings();

    bool queriesHitTriggers = true;
    int groundLayer = 0;

    const std::vector<Collider*>& GetColliders() const { CompactColliders(); return colliders; }

    // The transform's local-to-world matrix, built from quaternions and scales directly (the
    // sync reads one per collider per step, so it must be cheap).
    static glm::mat4 WorldMatrix(const Transform& transform);
    // Pose helpers shared with the colliders: world matrix -> ground pose.
    static GroundPose PoseFromMatrix(const glm::mat4& m);
    static glm::vec3 AbsScaleFromMatrix(const glm::mat4& m);

private:
    PhysicsWorld();
    struct TriggerEvent { Handle<Collider> a; Handle<Collider> b; };
    struct PairHash { size_t operator()(const std::pair<const void*, const void*>& p) const; };

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;
    bool ShouldCollide(b2Fixture* fixtureA, b2Fixture* fixtureB) override;

    // Drops the places left empty by colliders that left, keeping registration order.
    void CompactColliders() const;
    // Binds the colliders that joined since the last step or query, in the order they joined.
    void BindPending();
    void BindCollider(Collider& collider);
    void UnbindCollider(Collider& collider);
    void FitCollider(Collider& collider);
    void NoteBufferedMoves(int count);
    void ApplyFilter(Collider& collider);
    void SyncRigidbody(Rigidbody& body);
    void SyncCollider(Collider& collider);
    void WriteBack(Rigidbody& body, float seconds);
    void RebindCollidersUnder(const GameObject& root);
    void DeliverTriggers();
    bool AcceptsCollider(const Collider& collider, uint32_t layerMask, QueryTriggerInteraction triggers) const;
    static const void* OwnerOf(const Collider& collider);

    // A collider without rigidbody sits on a shared static body until it first moves, when it gets
    // one of its own: Box2D walks every body several times a step, and a map's thousand blocks
    // and tiles that never move would be a thousand bodies. A shared body holds a bounded number
    // of colliders, since Box2D finds a fixture to destroy by walking its body's list.
    struct StillBody { b2Body* body = nullptr; int colliders = 0; };
    static constexpr int STILL_BODY_COLLIDERS = 64;
    void PlaceOnStillBody(Collider& collider);
    void LeaveStillBody(Collider& collider);
    void GiveOwnBody(Collider& collider);

    b2World world{b2Vec2(0.0f, 0.0f)};
    std::vector<StillBody> stillBodies;
    size_t firstStillWithRoom = 0;          // no shared body before it has room
    // In the world, registration order; a collider leaving only empties its place (see CompactColliders).
    mutable std::vector<Collider*> colliders;
    mutable size_t emptyColliderSlots = 0;
    // What a step reads of each collider in the world to tell whether it changed, side by side in
    // one list (the same places as `colliders`): the thousands that stood still are passed
    // without touching the colliders themselves.
    struct SyncWatch {
        const Transform* transform = nullptr;
        const GameObject* object = nullptr;
        uint32_t changeCount = 0;         // the transform's, at the last sync
        int layer = -1;                   // the object's, at the last sync
        bool dirty = true;                // synced at the next step whatever the two say
    };
    mutable std::vector<SyncWatch> watches;
    std::vector<Collider*> pendingBinds;    // joined, not bound yet; null where one left again
    size_t pendingHoles = 0;
    std::vector<Rigidbody*> rigidbodies;
    std::array<uint32_t, LayerMask::MAX_LAYERS> collisionMasks{};
    std::unordered_map<std::pair<const void*, const void*>, int, PairHash> touchingPairs;
    std::vector<TriggerEvent> pendingTriggers;
    std::vector<TriggerEvent> deliveringTriggers;
    std::vector<std::pair<float, Collider*>> overlapScratch;
    std::vector<Handle<Component>> triggerReceivers;
    uint64_t nextSequence = 1;
    static constexpr int MAX_BUFFERED_MOVES = 512;
    int bufferedMoves = 0;                  // proxies queued for the pair update, roughly
    int hookId = -1;
    bool refitting = false;                 // fixtures are being rebuilt: ends are not real ends
};

}  // namespace engine
