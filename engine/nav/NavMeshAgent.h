#pragma once
// Walks its object along the navigation mesh towards a destination. Paths are computed on the
// frame after SetDestination (pathPending until then); each frame the agent steers to the next
// corner of the path at `speed`, accelerating and braking, and stops once the remaining
// distance is within `stoppingDistance`. An agent without a path, or stopped, never touches its
// transform, so an agent on a body moved by other means stays inert.
#include "engine/core/Component.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <vector>

namespace engine {

class NavMeshAgent final : public Component {
public:
    ~NavMeshAgent() override;

    // --- steering ---
    float GetSpeed() const { return speed; }
    void SetSpeed(float value);                      // metres per second, >= 0
    float GetAcceleration() const { return acceleration; }
    void SetAcceleration(float value);               // metres per second squared, > 0
    float GetStoppingDistance() const { return stoppingDistance; }
    void SetStoppingDistance(float value);           // metres, >= 0
    float GetRadius() const { return radius; }
    void SetRadius(float value) { radius = value < 0.0f ? 0.0f : value; }
    float GetBaseOffset() const { return baseOffset; }
    void SetBaseOffset(float value) { baseOffset = value; }
    bool GetAutoBraking() const { return autoBraking; }
    void SetAutoBraking(bool value) { autoBraking = value; }
    bool GetUpdateRotation() const { return updateRotation; }
    void SetUpdateRotation(bool value) { updateRotation = value; }
    bool GetUpdatePosition() const { return updatePosition; }
    void SetUpdatePosition(bool value) { updatePosition = value; }
    uint32_t GetAreaMask() const { return areaMask; }
    void SetAreaMask(uint32_t value) { areaMask = value; }
    bool IsStopped() const { return isStopped; }
    void SetIsStopped(bool value);

    // --- path ---
    // Asks for a path to `target`. False (with a warning) when the agent is inactive or there is no mesh.
    bool SetDestination(const glm::vec3& target);
    glm::vec3 GetDestination() const { return destination; }
    void ResetPath();
    // Moves the agent to the nearest mesh point of `position` at once; false off the mesh.
    bool Warp(const glm::vec3& position);
    bool HasPath() const { return !corridor.empty(); }
    bool PathPending() const { return pathPending; }
    bool IsPathPartial() const { return pathPartial; }
    // Distance left along the path's corners; 0 without a path.
    float GetRemainingDistance() const { return HasPath() ? remainingDistance : 0.0f; }
    glm::vec3 GetVelocity() const { return velocity; }

    void OnEnable() override;
    void OnDisable() override;

    // Internal: advances every enabled agent by `seconds` (the navigation frame hook).
    static void TickAll(float seconds);

private:
    void Tick(float seconds);
    void ComputePath();
    bool Locate(const glm::vec3& position);
    void UpdateCorners(const glm::vec3& position);
    void MergeVisited(const uint64_t* visited, int count);

    float speed = 3.5f;
    float acceleration = 8.0f;
    float stoppingDistance = 0.0f;
    float radius = 0.5f;
    float baseOffset = 0.0f;
    bool autoBraking = true;
    bool updateRotation = true;
    bool updatePosition = true;
    uint32_t areaMask = 0xFFFFFFFFu;
    bool isStopped = false;

    glm::vec3 destination{0.0f};
    glm::vec3 pathEnd{0.0f};             // the destination as reached on the mesh
    bool hasDestination = false;
    bool pathPending = false;
    bool pathPartial = false;
    std::vector<uint64_t> corridor;      // polygons from the agent's to the path end's
    std::vector<glm::vec3> corners;      // next corners from the agent's position
    float remainingDistance = 0.0f;
    glm::vec3 velocity{0.0f};
    uint64_t currentPoly = 0;
    glm::vec3 lastWritten{0.0f};         // where the agent last put its transform
    uint64_t meshVersion = 0;
};

}  // namespace engine
