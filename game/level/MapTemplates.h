#pragma once
// The map's templates: ground and environment tiles, obstacle and border blocks (solid, on the
// "Obstacle" layer, cut out of the navigation mesh) and the decor sprites named by the map
// asset settings.
namespace engine {
class GameObject;
}

namespace kuvo {

class MapAssetSetting;

inline constexpr const char* GROUND_TILE_TEMPLATE = "GroundTile";
inline constexpr const char* ENV_TILE_TEMPLATE = "EnvTile";
inline constexpr const char* OBSTACLE_TEMPLATE = "ObstacleBlock";
inline constexpr const char* BORDER_TEMPLATE = "BorderBlock";
inline constexpr const char* OBSTACLE_LAYER = "Obstacle";
inline constexpr const char* OBSTACLE_TAG = "Obstacle";  // breakable obstacles only

// Puts the object on the "Obstacle" layer with a solid box of one cell and `height`.
void AddObstacleBody(engine::GameObject& root, float height);

// Registers (or replaces) every map template; decor templates take their looks from `assets`.
void RegisterMapTemplates(const MapAssetSetting& assets);

}  // namespace kuvo
