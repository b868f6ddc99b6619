#pragma once
// The look of a level map: for each ground set, border set and obstacle kind named by a level
// record, the textures (colours), sprites (emoji) and pooled templates that show it.
// Authored in content/map_assets.json; read-only at run time. Lookups return the first match
// in authored order, or null.
#include "game/core/types/BorderTile.h"
#include "game/core/types/LayerType.h"
#include "game/core/types/ObstacleTile.h"
#include "game/core/types/PoolType.h"
#include "game/core/types/TileType.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kuvo {

class PoolSetting;

// A pooled template of the map: the template's name, its pool and its life time, and the
// pool setting made from them when the catalogue is read.
struct MapPoolSetting {
    PoolType type = PoolType::Tile;
    std::string prefab;          // template name; keys the pool
    float Lifetime = 1.0f;
    bool AutoHide = false;
    std::shared_ptr<PoolSetting> Setting;
};

struct TileSetting {
    TileType tileType = TileType::Land;
    std::string texture;         // ground colour, "#rrggbb"
    MapPoolSetting TilePrefab;
};

// Base of the settings of things placed on a tile.
class LayerSetting {
public:
    virtual ~LayerSetting() = default;
    virtual LayerType GetLayerType() const { return LayerType::Tile; }
    virtual ObstacleTile GetObstacleTile() const { return ObstacleTile::None; }
    virtual BorderTile GetBorderTile() const { return BorderTile::Land; }
    // Footprint and scale; above 1 the obstacle covers a square of cells.
    virtual float GetDefaultSize() const { return 1.0f; }

    std::string texture;         // body colour, "#rrggbb"
    std::string sprite;          // the emoji shown on the placed object
    MapPoolSetting Prefab;
};

class ObstacleSetting final : public LayerSetting {
public:
    LayerType GetLayerType() const override { return layerType; }
    ObstacleTile GetObstacleTile() const override { return obstacleTile; }
    float GetDefaultSize() const override { return DefaultSize; }

    LayerType layerType = LayerType::Breakable;
    ObstacleTile obstacleTile = ObstacleTile::None;
    float DefaultSize = 1.0f;
};

class PersistentTileSetting final : public LayerSetting {
public:
    LayerType GetLayerType() const override { return layerType; }
    ObstacleTile GetObstacleTile() const override { return obstacleTile; }

    LayerType layerType = LayerType::Persistent;
    ObstacleTile obstacleTile = ObstacleTile::None;
};

class BorderTileSetting final : public LayerSetting {
public:
    LayerType GetLayerType() const override { return layerType; }
    BorderTile GetBorderTile() const override { return borderTile; }

    LayerType layerType = LayerType::Persistent;
    kuvo::BorderTile borderTile = kuvo::BorderTile::Land;
};

struct EnvLayerSetting {
    LayerType layerType = LayerType::Persistent;   // not read
    BorderTile envTile = BorderTile::Land;
    std::string HorizontalSprite;   // top and bottom land strips (colour)
    std::string VerticleSprite;     // left and right land strips (colour)
    std::string MapEnvShadow;       // the shadow the level HUD lays over the map (colour with alpha)
};

class MapAssetSetting {
public:
    static constexpr std::string_view FILE_NAME = "map_assets.json";

    struct BorderTexture {
        kuvo::BorderTile borderTile = kuvo::BorderTile::Land;
        std::vector<std::string> Textures;   // border obstacle sprites
    };
    struct LayerBorderTileSetting {
        kuvo::BorderTile borderTile = kuvo::BorderTile::Land;
        std::vector<MapPoolSetting> layerSettings;   // decor templates
    };
    // The look of a decor template (it is not dressed by the tile).
    struct DecorLook {
        std::string prefab;
        std::string sprite;
    };

    std::vector<TileSetting> TileSettings;
    std::vector<LayerBorderTileSetting> layerTileSettings;
    std::vector<std::unique_ptr<LayerSetting>> layerObjectSettings;
    std::vector<std::unique_ptr<LayerSetting>> layerBorderSettings;
    std::vector<BorderTexture> layerBorderTextures;
    std::vector<EnvLayerSetting> EnvLayers;
    std::vector<std::pair<TileType, const TileSetting*>> DictTileSettings;
    std::vector<DecorLook> DecorLooks;

    // Reads the catalogue; nothing when the text is not a catalogue. Problems (also those of
    // single entries, which are skipped) are appended to `problems`.
    static std::optional<MapAssetSetting> Parse(std::string_view text, std::vector<std::string>* problems = nullptr);
    // Reads content/map_assets.json of the folder; a failure is logged as an error.
    static std::optional<MapAssetSetting> LoadFrom(const std::filesystem::path& contentDir,
                                                   std::vector<std::string>* problems = nullptr);

    const TileSetting* GetTileSetting(TileType tileType) const;
    void Initialize();
    // One decor template of the border set's first entry, drawn uniformly.
    const MapPoolSetting* GetRandomLayerSetting(BorderTile borderTile) const;
    const LayerSetting* GetObstacleSetting(ObstacleTile obstacleTile) const;
    const LayerSetting* GetBorderObstacleSetting(BorderTile borderTile) const;
    // One sprite of the border set's first entry, drawn uniformly; null without one.
    const std::string* GetBorderTexture(BorderTile borderTile) const;
    const EnvLayerSetting* GetEnvLayerSetting(BorderTile envTile) const;
    // The shadow of the current map's border set (`BorderTile` of the map being played); null
    // while no map is current, or when the border set has no environment layer.
    const std::string* GetMapFlareShadow(std::optional<BorderTile> currentMapBorder) const;
    const DecorLook* FindDecorLook(std::string_view prefab) const;

    // Every ground set, border set and obstacle kind has what the build needs.
    std::vector<std::string> CheckComplete() const;
};

}  // namespace kuvo
