/*
 * Checks MapAssetSetting against the shipped content, against a small catalogue with duplicates
 * and gaps, and against text that can't be used. Parse and LoadFrom return an optional and can add
 * what they find wrong to a list given by the caller, so a bad entry can be reported while the
 * rest still loads. Lookups return pointers, with null for a miss, and CheckComplete looks for
 * gaps as a separate step after loading.
 */
#include "engine/core/Random.h"
#include "game/level/IMap.h"
#include "game/core/settings/MapAssetSetting.h"

#include <gtest/gtest.h>
#include "SourcePaths.h"

namespace kuvo {
namespace {

TEST(MapAssetSetting, ShippedCatalogueCoversEverySet) {
    std::vector<std::string> problems;
    auto assets = MapAssetSetting::LoadFrom(GAME_CONTENT_DIR, &problems);
    ASSERT_TRUE(assets.has_value());
    // ADD_FAILURE doesn't end the test, so one run lists all the problems of the content.
    for (const auto& p : problems) ADD_FAILURE() << p;
    for (const auto& p : assets->CheckComplete()) ADD_FAILURE() << p;
    // Footprints the placement relies on: some obstacles take squares of cells.
    EXPECT_FLOAT_EQ(assets->GetObstacleSetting(ObstacleTile::TreeV1)->GetDefaultSize(), 1.0f);
    EXPECT_GT(assets->GetObstacleSetting(ObstacleTile::RockV3)->GetDefaultSize(), 2.0f);
    EXPECT_EQ(assets->GetObstacleSetting(ObstacleTile::None), nullptr);
}

TEST(MapAssetSetting, LookupsTakeTheFirstMatch) {
    // The duplicates differ in one value each, such as the texture or the sprite, so that the test
    // can tell which entry was found.
    const char* text = R"({
      "TileSettings": [
        {"tileType": "Forest", "texture": "#111111", "TilePrefab": {"type": "Tile", "prefab": "A"}},
        {"tileType": "Forest", "texture": "#222222", "TilePrefab": {"type": "Tile", "prefab": "B"}}],
      "layerTileSettings": [
        {"borderTile": "Land", "layerSettings": [{"type": "Obstacle", "prefab": "OnlyDecor"}]},
        {"borderTile": "Land", "layerSettings": [{"type": "Obstacle", "prefab": "Other"}]},
        {"borderTile": "Forest", "layerSettings": []}],
      "layerObjectSettings": [
        {"obstacleTile": "RockV1", "DefaultSize": 1, "sprite": "R1", "Prefab": {"type": "Obstacle", "prefab": "O"}},
        {"obstacleTile": "RockV1", "DefaultSize": 3, "sprite": "R2", "Prefab": {"type": "Obstacle", "prefab": "O"}},
        {"$type": "Catapult", "Prefab": {"prefab": "X"}},
        "not an entry"],
      "layerBorderSettings": [{"borderTile": "Volcano", "Prefab": {"type": "Obstacle", "prefab": "B"}}],
      "layerBorderTextures": [{"borderTile": "Volcano", "Textures": ["V"]}],
      "EnvLayers": [{"envTile": "Volcano", "MapEnvShadow": "#00000080"}]
    })";
    std::vector<std::string> problems;
    auto assets = MapAssetSetting::Parse(text, &problems);
    ASSERT_TRUE(assets.has_value());
    EXPECT_EQ(problems.size(), 2u);   // the unknown kind and the text entry, both skipped

    EXPECT_EQ(assets->GetTileSetting(TileType::Forest)->texture, "#111111");
    // The same lookup is repeated because Initialize must not change the winner; an index that
    // kept the last duplicate would answer #222222.
    assets->Initialize();
    EXPECT_EQ(assets->GetTileSetting(TileType::Forest)->texture, "#111111");
    EXPECT_EQ(assets->GetTileSetting(TileType::Land), nullptr);

    // A fixed seed makes the draws repeatable. Twenty rounds give the prefab of the second Land
    // list ample chance to turn up if it were wrongly part of the draw.
    engine::Random::InitState(7);
    for (int i = 0; i < 20; ++i) {
        ASSERT_NE(assets->GetRandomLayerSetting(BorderTile::Land), nullptr);
        EXPECT_EQ(assets->GetRandomLayerSetting(BorderTile::Land)->prefab, "OnlyDecor");
        EXPECT_EQ(*assets->GetBorderTexture(BorderTile::Volcano), "V");
    }
    // Forest has an entry with an empty list and Volcano has no entry at all. Both answer null, so
    // callers have to check before they use the result.
    EXPECT_EQ(assets->GetRandomLayerSetting(BorderTile::Forest), nullptr);
    EXPECT_EQ(assets->GetRandomLayerSetting(BorderTile::Volcano), nullptr);
    EXPECT_EQ(assets->GetBorderTexture(BorderTile::Land), nullptr);

    const LayerSetting* rock = assets->GetObstacleSetting(ObstacleTile::RockV1);
    EXPECT_EQ(rock->sprite, "R1");
    // The RockV1 entry names no border tile, and the getter then answers Land.
    EXPECT_EQ(rock->GetBorderTile(), BorderTile::Land);
    EXPECT_EQ(rock->GetLayerType(), LayerType::Breakable);
    const LayerSetting* border = assets->GetBorderObstacleSetting(BorderTile::Volcano);
    ASSERT_NE(border, nullptr);
    // The border entry names neither an obstacle tile nor a size, so these are the fallbacks None
    // and 1.0.
    EXPECT_EQ(border->GetObstacleTile(), ObstacleTile::None);
    EXPECT_FLOAT_EQ(border->GetDefaultSize(), 1.0f);
    EXPECT_EQ(border->GetLayerType(), LayerType::Persistent);

    EXPECT_EQ(assets->GetMapFlareShadow(std::nullopt), nullptr);
    IMap map;
    map.BorderTile = BorderTile::Volcano;
    EXPECT_EQ(*assets->GetMapFlareShadow(map.BorderTile), "#00000080");
    map.BorderTile = BorderTile::Forest;
    // Forest does appear in layerTileSettings, but the shadow comes from EnvLayers, which lists
    // Volcano alone.
    EXPECT_EQ(assets->GetMapFlareShadow(map.BorderTile), nullptr);
    // A partial catalogue parses without trouble; its gaps show up only here.
    EXPECT_FALSE(assets->CheckComplete().empty());
}

TEST(MapAssetSetting, TextThatIsNoCatalogue) {
    // "[]" and "42" are well-formed JSON but not objects, so being readable isn't enough.
    for (const char* text : {"", "[]", "{oops", "42"}) {
        SCOPED_TRACE(text);
        EXPECT_FALSE(MapAssetSetting::Parse(text).has_value());
    }
    std::vector<std::string> problems;
    EXPECT_FALSE(MapAssetSetting::LoadFrom("/nonexistent-folder", &problems).has_value());
    // A missing folder counts as one problem, not one for each setting that couldn't be read.
    EXPECT_EQ(problems.size(), 1u);
}

}  // namespace
}  // namespace kuvo
