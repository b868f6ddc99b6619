// The physical part of the map's blocks, kept apart from their looks.
#include "engine/core/GameObject.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/LayerMask.h"
#include "game/level/MapTemplates.h"

namespace kuvo {

void AddObstacleBody(engine::GameObject& root, float height) {
    const int layer = engine::LayerMask::NameToLayer(OBSTACLE_LAYER);
    if (layer >= 0) root.SetLayer(layer);
    auto& collider = root.AddComponent<engine::BoxCollider>();
    collider.SetSize(glm::vec3(1.0f, height, 1.0f));
    collider.SetCenter(glm::vec3(0.0f, height / 2, 0.0f));
}

}  // namespace kuvo
