/*
 * Forwards static calls to the single PhysicsWorld, which Get() creates on first use. The layer
 * matrix, trigger setting and ground layer live in that world, not here. Queries first bind
 * colliders that are still pending.
 */
#include "engine/physics/Physics.h"

#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

bool Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit, float maxDistance,
                      uint32_t layerMask, QueryTriggerInteraction triggers) {
    return PhysicsWorld::Get().Raycast(origin, direction, hit, maxDistance, layerMask, triggers);
}

// Unlike Raycast, the sweep and the overlap test below ignore height bands, so a collider far
// above the origin can still be found.
bool Physics::SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                         float maxDistance, uint32_t layerMask, QueryTriggerInteraction triggers) {
    return PhysicsWorld::Get().SphereCast(origin, radius, direction, hit, maxDistance, layerMask, triggers);
}

// Distance is measured to each collider's transform position, not to its footprint's edge, so a
// wide collider touching the circle may sort late.
int Physics::OverlapSphereNonAlloc(const glm::vec3& center, float radius, std::span<Handle<Collider>> results,
                                   uint32_t layerMask, QueryTriggerInteraction triggers) {
    return PhysicsWorld::Get().OverlapSphere(center, radius, results, layerMask, triggers);
}

void Physics::IgnoreLayerCollision(int layerA, int layerB, bool ignore) {
    PhysicsWorld::Get().IgnoreLayerCollision(layerA, layerB, ignore);
}
bool Physics::GetIgnoreLayerCollision(int layerA, int layerB) {
    return PhysicsWorld::Get().GetIgnoreLayerCollision(layerA, layerB);
}
uint32_t Physics::GetLayerCollisionMask(int layer) { return PhysicsWorld::Get().GetLayerCollisionMask(layer); }

bool Physics::GetQueriesHitTriggers() { return PhysicsWorld::Get().queriesHitTriggers; }
void Physics::SetQueriesHitTriggers(bool value) { PhysicsWorld::Get().queriesHitTriggers = value; }
int Physics::GetGroundLayer() { return PhysicsWorld::Get().groundLayer; }
void Physics::SetGroundLayer(int layer) {
    // An index outside 0 to 31 is stored as -1, so passing 32 also turns the ground off.
    PhysicsWorld::Get().groundLayer = layer >= 0 && layer < LayerMask::MAX_LAYERS ? layer : -1;
}

// Zero, negative or NaN seconds return before transforms are even read.
void Physics::Simulate(float seconds) { PhysicsWorld::Get().Step(seconds); }
void Physics::SyncTransforms() { PhysicsWorld::Get().SyncTransforms(); }
void Physics::ResetSettings() { PhysicsWorld::Get().ResetSettings(); }

}  // namespace engine
