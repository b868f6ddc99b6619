#pragma once
// The physics service the game calls: queries, the layer collision matrix and the step.
// The world runs one fixed step (Time::FixedDeltaTime, 0.02 s) for each fixed step the frame
// loop owes on scaled time, so at time scale 0 nothing moves. Each step: body poses are read
// from their transforms (moved transforms teleport their bodies, changed scales re-fit the
// colliders), Box2D steps, moving bodies write their poses back, then the trigger enters that
// began in the step are delivered (never from inside Box2D's callbacks).
#include "engine/physics/LayerMask.h"
#include "engine/physics/RaycastHit.h"

#include <glm/glm.hpp>

#include <limits>
#include <span>

namespace engine {

class Collider;

class Physics {
public:
    static constexpr float INFINITE_DISTANCE = std::numeric_limits<float>::infinity();

    // --- queries (against the state of the last step and of colliders joined since) ---
    // First hit along the ray. Downward rays also hit the flat ground at y = 0 when the ground
    // layer is in the mask. Colliders the ray starts inside are not hit.
    static bool Raycast(const glm::vec3& origin, const glm::vec3& direction, RaycastHit& hit,
                        float maxDistance = INFINITE_DISTANCE,
                        uint32_t layerMask = LayerMask::DEFAULT_RAYCAST_LAYERS,
                        QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Sweeps a sphere along the ground plane (the vertical part of the direction is dropped).
    static bool SphereCast(const glm::vec3& origin, float radius, const glm::vec3& direction, RaycastHit& hit,
                           float maxDistance = INFINITE_DISTANCE,
                           uint32_t layerMask = LayerMask::DEFAULT_RAYCAST_LAYERS,
                           QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);
    // Colliders whose footprint overlaps the circle of `radius` around `center`, nearest first
    // (ties in the order the colliders joined the world). Writes at most results.size() and
    // returns the count written; allocates nothing.
    static int OverlapSphereNonAlloc(const glm::vec3& center, float radius, std::span<Handle<Collider>> results,
                                     uint32_t layerMask = LayerMask::EVERYTHING,
                                     QueryTriggerInteraction triggers = QueryTriggerInteraction::UseGlobal);

    // --- layer collision matrix (symmetric; every pair collides by default) ---
    // Contacts already touching between the two layers end at the next step; re-allowed pairs
    // touch again at the next step.
    static void IgnoreLayerCollision(int layerA, int layerB, bool ignore = true);
    static bool GetIgnoreLayerCollision(int layerA, int layerB);
    // Layers that `layer` collides with.
    static uint32_t GetLayerCollisionMask(int layer);

    // --- settings ---
    static bool GetQueriesHitTriggers();
    static void SetQueriesHitTriggers(bool value);
    // The layer of the flat ground that downward rays hit (default 0, "Default"); -1 turns it off.
    static int GetGroundLayer();
    static void SetGroundLayer(int layer);

    // --- stepping ---
    // Runs one step of `seconds` by hand (the frame loop calls it through its fixed-step hook).
    static void Simulate(float seconds);
    // Reads every transform into the world now (moved, scaled, re-layered objects).
    static void SyncTransforms();
    // Back to a fresh matrix and settings; the world keeps its colliders (tests).
    static void ResetSettings();
};

}  // namespace engine
