#pragma once
// What a navigation surface is built from: the ground rectangle and the agent it serves.
#include <glm/glm.hpp>

namespace engine {

struct NavMeshBuildSettings {
    glm::vec2 Min{-5.0f, -5.0f};     // world x, z of the ground rectangle's corners
    glm::vec2 Max{5.0f, 5.0f};
    float GroundHeight = 0.0f;       // world y of the ground
    float AgentRadius = 0.5f;        // metres kept clear of obstacles and the rectangle's edge, >= 0
    float VoxelSize = 0.25f;         // metres per cell; smaller is finer and slower, (0.05, 1]
    // Metres on a side of the square tiles the mesh is rebuilt by; a change of obstacles rebuilds
    // the tiles they touch. Kept between 16 and 255 cells.
    float TileSize = 6.0f;

    bool operator==(const NavMeshBuildSettings&) const = default;
};

}  // namespace engine
