#pragma once
// Builds the navigation mesh over a ground rectangle (its transform's position plus `center`,
// `size` on x and z) with the footprints of every active obstacle cut out: solid colliders on
// the `obstacleLayers` and enabled NavMeshObstacle components, read from the scene at build time.
#include "engine/core/Component.h"
#include "engine/nav/NavMeshBuildSettings.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>

namespace engine {

// A queued rebuild. It runs on the frame after the request and then reports done.
class NavMeshBuildOperation {
public:
    bool IsDone() const { return state == nullptr || state->done; }
    bool Succeeded() const { return state != nullptr && state->succeeded; }

    struct State {
        int64_t requestFrame = 0;
        bool done = false;
        bool succeeded = false;
    };

private:
    friend class NavMeshSurface;
    std::shared_ptr<State> state;
};

class NavMeshSurface final : public Component {
public:
    ~NavMeshSurface() override;

    glm::vec3 GetCenter() const { return center; }
    void SetCenter(const glm::vec3& value) { center = value; }
    glm::vec3 GetSize() const { return size; }
    void SetSize(const glm::vec3& value) { size = value; }        // metres; x and z are used
    uint32_t GetObstacleLayers() const { return obstacleLayers; }
    void SetObstacleLayers(uint32_t mask) { obstacleLayers = mask; }
    float GetAgentRadius() const { return agentRadius; }
    void SetAgentRadius(float value) { agentRadius = value; }      // metres, >= 0
    float GetVoxelSize() const { return voxelSize; }
    void SetVoxelSize(float value) { voxelSize = value; }          // metres, (0.05, 1]

    // Builds at once. False (logged) when nothing is walkable.
    bool BuildNavMesh();
    // Queues a rebuild for the next frame; several requests run one after another, each
    // reading the obstacles as they are when it runs.
    NavMeshBuildOperation UpdateNavMeshAsync();
    // Removes this surface's mesh from the world.
    void RemoveData();

    // The settings a build would use now.
    NavMeshBuildSettings GetBuildSettings() const;

    void OnDisable() override;

private:
    friend class NavSystem;
    glm::vec3 center{0.0f};
    glm::vec3 size{10.0f, 0.0f, 10.0f};
    uint32_t obstacleLayers = 0;
    float agentRadius = 0.5f;
    float voxelSize = 0.25f;
    bool ownsMesh = false;
};

}  // namespace engine
