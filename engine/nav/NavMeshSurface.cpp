#include "engine/nav/NavMeshSurface.h"

#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/nav/NavSystem.h"
#include "engine/physics/Collider.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/PhysicsWorld.h"

#include "engine/core/GameObject.h"

namespace engine {

NavMeshSurface::~NavMeshSurface() {
    if (ownsMesh) NavMesh::Clear();
}

NavMeshBuildSettings NavMeshSurface::GetBuildSettings() const {
    const glm::vec3 origin = GetTransform().GetPosition() + center;
    NavMeshBuildSettings settings;
    settings.Min = glm::vec2(origin.x - size.x * 0.5f, origin.z - size.z * 0.5f);
    settings.Max = glm::vec2(origin.x + size.x * 0.5f, origin.z + size.z * 0.5f);
    settings.GroundHeight = origin.y;
    settings.AgentRadius = agentRadius;
    settings.VoxelSize = voxelSize;
    return settings;
}

bool NavMeshSurface::BuildNavMesh() {
    std::vector<std::vector<glm::vec2>> footprints;
    const LayerMask layers{obstacleLayers};
    // Colliders in the physics world are exactly the enabled ones on active objects.
    for (const Collider* collider : PhysicsWorld::Get().GetColliders()) {
        if (collider->IsTrigger() || !layers.Contains(collider->GetGameObject().GetLayer())) continue;
        footprints.emplace_back();
        collider->GetWorldFootprint(footprints.back());
    }
    for (const NavMeshObstacle* obstacle : NavMeshObstacle::GetActiveObstacles()) {
        footprints.emplace_back();
        obstacle->GetWorldFootprint(footprints.back());
    }
    const bool built = NavMesh::Build(GetBuildSettings(), footprints);
    ownsMesh = built;
    return built;
}

NavMeshBuildOperation NavMeshSurface::UpdateNavMeshAsync() {
    NavMeshBuildOperation operation;
    operation.state = std::make_shared<NavMeshBuildOperation::State>();
    operation.state->requestFrame = Time::FrameCount();
    NavSystem::Queue(*this, operation.state);
    return operation;
}

void NavMeshSurface::RemoveData() {
    if (ownsMesh) NavMesh::Clear();
    ownsMesh = false;
}

void NavMeshSurface::OnDisable() { RemoveData(); }

}  // namespace engine
