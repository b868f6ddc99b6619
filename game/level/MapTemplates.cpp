#include "game/level/MapTemplates.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/core/Transform.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/settings/MapAssetSetting.h"
#include "game/level/MapColor.h"
#include "game/level/Tile.h"

namespace kuvo {
namespace {

void MakeTile(engine::GameObject& root, const engine::Color& colour) {
    auto& ground = root.AddComponent<engine::MeshRenderer>(engine::MeshType::Plane, colour);
    ground.SetSortingLayerName("Environment");
    auto& tile = root.AddComponent<Tile>();
    tile.TileRenderer = engine::Handle<engine::MeshRenderer>(ground);
    // Placed objects stand under the tile itself (a cell of one unit, unrotated).
}

// A solid block with an emoji on top: blocks the player and the bosses and is cut out of the
// navigation mesh.
void MakeBlock(engine::GameObject& root, float height, const engine::Color& colour) {
    AddObstacleBody(root, height);
    engine::Scene& scene = root.GetScene();
    engine::GameObject& body = scene.CreateGameObject("Body", &root.GetTransform());
    body.GetTransform().SetLocalPosition(glm::vec3(0.0f, height / 2, 0.0f));
    body.GetTransform().SetLocalScale(glm::vec3(0.9f, height, 0.9f));
    body.AddComponent<engine::MeshRenderer>(engine::MeshType::Box, colour);
    engine::GameObject& icon = scene.CreateGameObject("Icon", &root.GetTransform());
    icon.GetTransform().SetLocalPosition(glm::vec3(0.0f, height + 0.35f, 0.0f));
    icon.AddComponent<engine::SpriteRenderer>().SetSize(0.9f);
}

}  // namespace

void RegisterMapTemplates(const MapAssetSetting& assets) {
    // Their colours are read once, here, not for each of the thousands of instances.
    engine::Templates::Register(GROUND_TILE_TEMPLATE,
                                [colour = *ParseMapColor("#8fd16a")](engine::GameObject& root) { MakeTile(root, colour); });
    engine::Templates::Register(ENV_TILE_TEMPLATE,
                                [colour = *ParseMapColor("#6b9f50")](engine::GameObject& root) { MakeTile(root, colour); });
    engine::Templates::Register(OBSTACLE_TEMPLATE, [colour = *ParseMapColor("#4f8f3a")](engine::GameObject& root) {
        // Tagged so the breaking boosters may take it away; the border's blocks stay untagged.
        root.SetTag(OBSTACLE_TAG);
        MakeBlock(root, 0.6f, colour);
    });
    engine::Templates::Register(BORDER_TEMPLATE, [colour = *ParseMapColor("#3d6b30")](engine::GameObject& root) {
        MakeBlock(root, 0.8f, colour);
    });
    for (const MapAssetSetting::DecorLook& decor : assets.DecorLooks) {
        engine::Templates::Register(decor.prefab, [sprite = decor.sprite](engine::GameObject& root) {
            auto& look = root.AddComponent<engine::SpriteRenderer>(engine::Sprite::FromEmoji(sprite));
            look.SetSize(0.25f);
            look.SetPivot(glm::vec2(0.5f, 0.0f));
        });
    }
}

}  // namespace kuvo
