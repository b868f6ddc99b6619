/*
 * Turns a surface's transform and fields into build settings and passes them to NavMesh, either at
 * once or through NavSystem's queue. Builds and updates record the owner key first, and RemoveData
 * later compares that key with the mesh's owner, both on disable and on destruction.
 */
#include "engine/nav/NavMeshSurface.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavSystem.h"

namespace engine {

NavMeshSurface::~NavMeshSurface() { RemoveData(); }

uint64_t NavMeshSurface::OwnerKey() const {
    // Slot in the high half, generation in the low: slot 3, generation 2 gives 0x0000000300000002.
    return (static_cast<uint64_t>(GetInstanceSlot()) << 32) | GetInstanceGeneration();
}

NavMeshBuildSettings NavMeshSurface::GetBuildSettings() const {
    const glm::vec3 origin = GetTransform().GetPosition() + center;
    NavMeshBuildSettings settings;
    // `size` is centred on the origin: x = 4 with a width of 10 spans -1 to 9.
    settings.Min = glm::vec2(origin.x - size.x * 0.5f, origin.z - size.z * 0.5f);
    settings.Max = glm::vec2(origin.x + size.x * 0.5f, origin.z + size.z * 0.5f);
    settings.GroundHeight = origin.y;
    settings.AgentRadius = agentRadius;
    settings.VoxelSize = voxelSize;
    settings.TileSize = tileSize;
    return settings;
}

bool NavMeshSurface::BuildNavMesh() {
    owner = OwnerKey();
    return NavMesh::Build(GetBuildSettings(), obstacleLayers, owner);
}

bool NavMeshSurface::UpdateNavMesh() {
    owner = OwnerKey();
    return NavMesh::Update(GetBuildSettings(), obstacleLayers, owner);
}

NavMeshBuildOperation NavMeshSurface::UpdateNavMeshAsync() {
    NavMeshBuildOperation operation;
    operation.state = std::make_shared<NavMeshBuildOperation::State>();
    // NavSystem runs only requests stamped before the current frame, so this stamp holds the
    // update back until the next one.
    operation.state->requestFrame = Time::FrameCount();
    NavSystem::Queue(*this, operation.state);
    return operation;
}

void NavMeshSurface::RemoveData() {
    // Only this surface's own mesh: another surface may have built over it since.
    if (owner != 0 && NavMesh::GetOwner() == owner) NavMesh::Clear();
    owner = 0;
}

void NavMeshSurface::OnDisable() { RemoveData(); }

}  // namespace engine
