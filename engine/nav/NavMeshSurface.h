#pragma once
// Builds the navigation mesh over a ground rectangle (its transform's position plus `center`,
// `size` on x and z) with the footprints of every active obstacle cut out: solid colliders on
// the `obstacleLayers` and enabled NavMeshObstacle components, read from the scene at build time.
// The mesh is made of square tiles; an update rebuilds only the tiles whose obstacles changed.
#include "engine/core/Component.h"
#include "engine/nav/NavMeshBuildSettings.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <memory>

namespace engine {

// A queued update. It runs on the frame after the request and then reports done; the requests
// of one frame are one update.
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
    float GetTileSize() const { return tileSize; }
    void SetTileSize(float value) { tileSize = value; }            // metres, 16 to 255 cells

    // Builds the whole mesh at once. False (logged) when nothing is walkable.
    bool BuildNavMesh();
    // Brings the mesh up to date at once: only the tiles whose obstacles appeared, went or
    // changed are rebuilt (the whole mesh when there is none of this surface's settings yet).
    bool UpdateNavMesh();
    // Queues an update for the next frame; the requests of one frame run as one update,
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
    float tileSize = 6.0f;
    uint64_t owner = 0;            // the key this surface builds under, while it may own the mesh
    uint64_t OwnerKey() const;
};

}  // namespace engine
