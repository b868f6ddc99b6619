#pragma once
// The navigation mesh the agents walk on: one Detour mesh, built by a NavMeshSurface.
// Area mask bit 0 is the walkable area ("Walkable", area 0); every polygon we build carries it.
#include "engine/nav/NavMeshBuildSettings.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <optional>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;

namespace engine {

enum class NavMeshPathStatus : uint8_t { PathComplete, PathPartial, PathInvalid };

struct NavMeshHit {
    glm::vec3 position{0.0f};
    float distance = 0.0f;
};

class NavMesh {
public:
    static constexpr uint32_t ALL_AREAS = 0xFFFFFFFFu;
    static constexpr uint32_t WALKABLE_AREA_MASK = 1u;

    // The nearest point of the mesh within `maxDistance` of `point` on polygons of the areas in
    // `areaMask`; nothing when there is no mesh or no polygon that near.
    static std::optional<NavMeshHit> SamplePosition(const glm::vec3& point, float maxDistance, uint32_t areaMask);
    // The corners of the shortest path; a partial path ends at the reachable point nearest the target.
    static NavMeshPathStatus CalculatePath(const glm::vec3& source, const glm::vec3& target, uint32_t areaMask,
                                           std::vector<glm::vec3>& corners);

    // Builds and installs a mesh over the ground rectangle minus the footprints (convex polygons
    // in world x, z). False, with the reason logged, when nothing walkable is left; the old mesh
    // is dropped then too.
    static bool Build(const NavMeshBuildSettings& settings, const std::vector<std::vector<glm::vec2>>& footprints);
    static void Clear();
    static bool HasMesh();
    static int GetPolygonCount();
    // Bumped by every Build and Clear, so agents know their polygon references went stale.
    static uint64_t GetVersion();

    // Internal to engine/nav.
    static dtNavMeshQuery* GetQuery();
    static const dtNavMesh* GetMesh();
};

}  // namespace engine
