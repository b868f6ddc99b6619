#pragma once
// The map page's gateway to the rest of the game: the level-map record and its authored asset
// (the data store's own, so the page draws what the record was made from), the avatar, and
// the level tap, which asks the game flow to select the level and then opens its start popup.
#include "engine/core/Component.h"
#include "engine/render/Sprite.h"
#include "game/core/records/MapScrollingDB.h"

#include <functional>
#include <string>
#include <string_view>

namespace kuvo {

class MapScrollingInjection final : public engine::Component {
public:
    // The texts of the two notifications of the map page (kept as the game has always spelt them).
    static constexpr std::string_view COMING_SOON = "Comming Soon";
    static constexpr std::string_view UPDATE_COMING_SOON = "Update is Coming Soon!";
    // A sprite name of the map asset that stands for the theme's drawn star rather than an emoji.
    static constexpr std::string_view THEME_STAR = "ThemeStar";

    // Authored; the map asset comes from the data store when not set.
    const MapScrollingDataSO* mapScrollingDataSO = nullptr;
    std::string sprAvatar = "😋";

    // The data store's level-map record; null without a data store.
    static MapScrollingDB* GetMapScrollingDB();
    const MapScrollingDataSO* GetMapScrollingDataSO() const;
    engine::Sprite GetAvatar() const { return ToSprite(sprAvatar); }
    // Stores and writes the record through the data store.
    static void SaveInventoryDB(const MapScrollingDB& temp);
    // The level tap: selects the level; its start popup when the level list has it, else a
    // notification that more levels are coming.
    static void OnSelectLevelPlay(int levelID);

    // The game's flow, which lies above the map page: filled by the boot.
    struct LevelFlow {
        std::function<bool(int level)> IsMapBoss;  // the level is a boss level
        // Selects the level; `found` says whether the level list has it.
        std::function<void(int level, std::function<void(bool found)> callback)> SelectLevel;
    };
    static void SetLevelFlow(LevelFlow flow);
    static bool IsMapBoss(int levelID);

    // A sprite named by the map asset: an emoji, THEME_STAR, or nothing for an empty name.
    static engine::Sprite ToSprite(std::string_view name);
};

}  // namespace kuvo
