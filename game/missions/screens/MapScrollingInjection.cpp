/*
 * Connects the map page to the data store, the popups and the level flow. Record reads and writes
 * go through the current DBStore and do nothing, or give null, when there is none. The level hooks
 * sit in one shared LevelFlow that SetLevelFlow has to fill first: until then a tap only logs an
 * error and no level counts as a boss.
 */
#include "game/missions/screens/MapScrollingInjection.h"

#include "engine/core/Debug.h"
#include "game/core/db/DBController.h"
#include "game/core/db/DBStore.h"
#include "game/core/types/PopupType.h"
#include "game/ui/audio/AudioController.h"
#include "game/ui/framework/NotificationPopupHandler.h"
#include "game/ui/framework/TopPopupHandler.h"
#include "game/ui/theme/ThemeSprites.h"

namespace kuvo {

namespace {

// Built on first use, so SetLevelFlow can be called during start-up whatever the order in which
// other statics are initialised.
MapScrollingInjection::LevelFlow& Flow() {
    static MapScrollingInjection::LevelFlow flow;
    return flow;
}

}  // namespace

void MapScrollingInjection::SetLevelFlow(LevelFlow flow) { Flow() = std::move(flow); }

bool MapScrollingInjection::IsMapBoss(int levelID) { return Flow().IsMapBoss && Flow().IsMapBoss(levelID); }

MapScrollingDB* MapScrollingInjection::GetMapScrollingDB() {
    DBStore* store = DBStore::Current();
    return store != nullptr ? &store->MAP_SCROLLING() : nullptr;
}

const MapScrollingDataSO* MapScrollingInjection::GetMapScrollingDataSO() const {
    return mapScrollingDataSO != nullptr ? mapScrollingDataSO : DBController::MapDataSO();
}

void MapScrollingInjection::SaveInventoryDB(const MapScrollingDB& temp) {
    if (DBStore* store = DBStore::Current()) store->SetMAP_SCROLLING(temp);
}

void MapScrollingInjection::OnSelectLevelPlay(int levelID) {
    if (!Flow().SelectLevel) {
        engine::Debug::LogError("Can't select level " + std::to_string(levelID) + ": the game's flow isn't running");
        return;
    }
    // The popup depends on the flow's answer, so the click sound and the popup both wait for this
    // callback.
    Flow().SelectLevel(levelID, [](bool found) {
        AudioController::PlayClick();
        if (found)
            TopPopupHandler::Show(PopupType::LevelPlayPopup, nullptr);
        else
            NotificationPopupHandler::ShowNotification(std::string(UPDATE_COMING_SOON));
    });
}

engine::Sprite MapScrollingInjection::ToSprite(std::string_view name) {
    if (name.empty()) return {};
    // Has to come before the emoji path, which would otherwise take the text "ThemeStar" itself as
    // an emoji.
    if (name == THEME_STAR) return ThemeSprites::Star();
    return engine::Sprite::FromEmoji(name);
}

}  // namespace kuvo
