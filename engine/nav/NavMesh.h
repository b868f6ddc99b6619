#pragma once
// The navigation mesh the agents walk on: one tiled Detour mesh, built by a NavMeshSurface and
// changed tile by tile as its obstacles come and go. Paths, sampling and agents run across the
// tiles as over one mesh.
// Area mask bit 0 is the walkable area ("Walkable", area 0); every polygon we build carries it.
#include "engine/nav/NavMeshBuildSettings.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <optional>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;
class dtQueryFilter;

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

    // Builds and installs a mesh over the ground rectangle minus the footprints of the obstacles
    // as they are now: solid colliders on `obstacleLayers` and enabled NavMeshObstacle components,
    // each grown by the agent's radius. `owner` names the surface. False, with the reason logged,
    // when nothing walkable is left; the old mesh is dropped then too.
    static bool Build(const NavMeshBuildSettings& settings, uint32_t obstacleLayers, uint64_t owner);
    // Brings the mesh up to date with the obstacles, rebuilding only the tiles whose obstacles
    // appeared, went or changed; a full build when the mesh is another surface's, has other
    // settings or is missing. Bumps the version once, changed or not.
    static bool Update(const NavMeshBuildSettings& settings, uint32_t obstacleLayers, uint64_t owner);
    static void Clear();
    static bool HasMesh();
    static int GetPolygonCount();
    static int GetTileCount();
    // The surface whose mesh this is (0 for none).
    static uint64_t GetOwner();
    // Bumped by every build, update and clear, so agents know their polygon references may have
    // gone stale.
    static uint64_t GetVersion();

    // Internal to engine/nav.
    // The polygon nearest `point` within LOCATE_REACH (how far off the mesh a path end may lie),
    // and the nearest point on it; 0 when there is none.
    static constexpr float LOCATE_REACH = 3.0f;
    static uint64_t FindNearestPolygon(const glm::vec3& point, const dtQueryFilter& filter, float nearest[3]);
    static dtNavMeshQuery* GetQuery();
    static const dtNavMesh* GetMesh();
};

}  // namespace engine
