/*
 * Runs the level map: it reads the player's record and the map asset, lays out one page of level
 * points and moves between pages. LoadMap does the central work: it pools the old points, then
 * places, fills and activates one for each level that has asset data. Initialize loads the first
 * page and wires the page buttons, whose clicks go through OnClickChangeMap and the fade back into
 * LoadMap. Resizes go to FitContentToView, which rescales the content without reloading the page.
 */
#include "game/missions/screens/MapScrollingHandler.h"

#include "engine/core/Debug.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "game/missions/screens/AvatarMarker.h"
#include "game/missions/screens/LevelMapArt.h"
#include "game/missions/screens/MapScrollingInjection.h"
#include "game/missions/screens/MapTransition.h"
#include "game/missions/screens/StarProcess.h"
#include "game/ui/audio/AudioController.h"
#include "game/ui/framework/NotificationPopupHandler.h"
#include "game/ui/theme/Theme.h"

#include <algorithm>

namespace kuvo {

// A duplicate instance stops before it registers anything, so only the surviving handler listens
// for resizes and writes the dump section. The direct FitContentToView call sets the first scale
// without waiting for a resize.
void MapScrollingHandler::Awake() {
    Singleton::Awake();
    if (IsDuplicate()) return;
    if (engine::ScrollRect* scroll = scrollRectMap.Resolve())
        if (auto* view = dynamic_cast<engine::RectTransform*>(&scroll->GetTransform()))
            viewResized = view->AddDimensionsListener(*this, [this] { FitContentToView(); });
    FitContentToView();
    dumpSection =
        engine::StateDump::AddSection("levelMap", [this](engine::StateDump::Json& out) { WriteDumpSection(out); });
}

// Both callbacks capture this handler, so they are removed before it goes away.
void MapScrollingHandler::OnDestroy() {
    dumpSection.Remove();
    viewResized.Remove();
}

void MapScrollingHandler::WriteDumpSection(engine::StateDump::Json& out) const {
    out["initialized"] = initialized;
    out["page"] = currentMapID;
    const MapTransition* transition = mapTransition.Resolve();
    out["fading"] = transition != nullptr && transition->IsCovering();
    // A hidden or missing pin is written as null, which tells a page without the highest open
    // level apart from a pin at the origin.
    const AvatarMarker* marker = avatarMarker.Resolve();
    if (marker != nullptr && marker->IsShown()) {
        const glm::vec2 at = marker->GetAnchoredPosition();
        out["marker"] = {at.x, at.y};
    } else {
        out["marker"] = nullptr;
    }
    if (const engine::ScrollRect* scroll = scrollRectMap.Resolve())
        out["scroll"] = scroll->GetVerticalNormalizedPosition();
    engine::StateDump::Json points = engine::StateDump::Json::array();
    for (const auto& handle : lstPointsOnMap) {
        const LevelPoint* point = handle.Resolve();
        if (point == nullptr) continue;
        const StarProcess* stars = point->starProcess.Resolve();
        points.push_back({{"level", point->LevelID()},
                          {"status", EnumName(point->GetPointStatus())},
                          {"stars", stars != nullptr ? stars->CountLit() : 0}});
    }
    out["points"] = std::move(points);
    const engine::Button* next = btnNextMap.Resolve();
    const engine::Button* previous = btnPreviousMap.Resolve();
    out["nextButton"] = next != nullptr && next->GetGameObject().IsActiveSelf();
    out["previousButton"] = previous != nullptr && previous->GetGameObject().IsActiveSelf();
}

// Works per axis and does not clamp. The full artwork of 256 by 560 pixels comes out at about 1080
// by 2362.5 content units, which is also what ContentSize returns.
glm::vec2 MapScrollingHandler::ConvertPixelToPosition(glm::ivec2 pixel) {
    return glm::vec2(static_cast<float>(pixel.x) / PIXEL_DIVISOR, static_cast<float>(pixel.y) / PIXEL_DIVISOR) *
           PIXEL_FACTOR;
}

void MapScrollingHandler::FitContentToView() {
    engine::ScrollRect* scroll = scrollRectMap.Resolve();
    engine::RectTransform* content = rtfmContentScrolling.Resolve();
    if (scroll == nullptr || content == nullptr) return;
    const auto* view = dynamic_cast<const engine::RectTransform*>(&scroll->GetTransform());
    if (view == nullptr) return;
    // A view 1200 units wide is capped at 760, giving a scale of 760 / 1080, about 0.70. A view
    // without a width yet keeps scale 1, so the content does not collapse to nothing.
    const float width = std::min(view->GetSize().x, MAX_MAP_WIDTH);
    const float scale = width > 0.0f ? width / ContentSize().x : 1.0f;
    // Read before the scale changes, since scaling alters how far the content extends beyond the
    // view.
    const float before = scroll->GetVerticalNormalizedPosition();
    content->SetLocalScale(scale);
    // The page buttons stand at the map's right edge, clear of the levels, which keep to the
    // left of the artwork's last fifth.
    const float margin = Theme::Get().Spacing.ScreenMargin;
    // The x offset follows the capped map width, not the view's, so the buttons stay beside the
    // artwork on wide screens. With a width of 760 and a button of 112 it is 324 less the margin;
    // y is left as authored.
    for (const auto& handle : {btnNextMap, btnPreviousMap})
        if (engine::Button* button = handle.Resolve())
            if (auto* rect = dynamic_cast<engine::RectTransform*>(&button->GetTransform()))
                rect->SetAnchoredPosition(
                    {width * 0.5f - rect->GetSize().x * 0.5f - margin, rect->GetAnchoredPosition().y});
    // The same part of the map stays in view across a resize.
    scroll->SetVerticalNormalizedPosition(before);
}

// Without a record it returns before setting the flag or wiring the buttons. The scroll comes last
// because LoadMap has to place the pin first.
void MapScrollingHandler::Initialize() {
    MapScrollingDB* record = MapScrollingInjection::GetMapScrollingDB();
    if (record == nullptr) {
        engine::Debug::LogError("Can't find MapScrollingDB: the level map stays empty");
        return;
    }
    initialized = true;
    LoadMap(record->GetCurrentMapReached().first);
    if (engine::Button* next = btnNextMap.Resolve())
        nextClicked = next->onClick.AddListener(*this, [this] { OnClickChangeMap(1); });
    if (engine::Button* previous = btnPreviousMap.Resolve())
        previousClicked = previous->onClick.AddListener(*this, [this] { OnClickChangeMap(-1); });
    ScrollToMarker();
}

// Turns the pin's height into a scroll position, pushed up by 0.1 when the pin is above the lowest
// third and down by 0.1 otherwise. With a content height of 2400, a pin at 1200 gives 0.6, and one
// at 120 gives -0.05, which ChangeViewPosition clamps to 0.
void MapScrollingHandler::ScrollToMarker() {
    engine::RectTransform* content = rtfmContentScrolling.Resolve();
    const AvatarMarker* marker = avatarMarker.Resolve();
    if (content == nullptr || marker == nullptr) return;
    // The content's height is read just below, so its layout has to be current.
    engine::LayoutRebuilder::ForceRebuildLayoutImmediate(*content);
    const float y = marker->GetAnchoredPosition().y;
    const float h = content->GetSize().y;
    // Guards the divisions by the height; written this way it also rejects NaN.
    if (!(h > 0.0f)) return;
    const float position = y > h / 3.0f ? y / h + INITIAL_SCROLL_BIAS : y / h - INITIAL_SCROLL_BIAS;
    ChangeViewPosition(position);
}

void MapScrollingHandler::ChangeViewPosition(float value) {
    if (engine::ScrollRect* scroll = scrollRectMap.Resolve()) {
        // Stops any leftover scrolling motion, which could otherwise carry the view away from the
        // new position.
        scroll->StopMovement();
        scroll->SetVerticalNormalizedPosition(std::clamp(value, 0.0f, 1.0f));
    }
}

// Hides the points and queues them for TakePoint. Handles whose object is gone are dropped here,
// and clearing the list keeps a point from being both shown and pooled.
void MapScrollingHandler::ReturnAllPoints() {
    for (const auto& handle : lstPointsOnMap) {
        LevelPoint* point = handle.Resolve();
        if (point == nullptr) continue;
        point->GetGameObject().SetActive(false);
        queueLevelPoints.push_back(handle);
    }
    lstPointsOnMap.clear();
}

// Takes the oldest pooled point that still exists, discarding dead handles on the way, and makes a
// new one only when the queue runs out. A pooled point comes back still inactive with its old
// level's data, so the caller must activate and refill it. Returns null if the template or the
// holder is missing.
LevelPoint* MapScrollingHandler::TakePoint() {
    while (!queueLevelPoints.empty()) {
        LevelPoint* pooled = queueLevelPoints.front().Resolve();
        queueLevelPoints.pop_front();
        if (pooled != nullptr) return pooled;
    }
    engine::RectTransform* holder = rtfmPointsHolder.Resolve();
    if (!levelPointTemplate || holder == nullptr) {
        engine::Debug::LogError("Can't find the level point's template or its holder");
        return nullptr;
    }
    LevelPoint* point = &levelPointTemplate(*holder);
    ++createdPoints;
    return point;
}

// The old points are returned before the lookups, so a failed lookup leaves the page without
// points rather than with those of another page. Page and asset are both looked up by the same
// mapID.
void MapScrollingHandler::LoadMap(int mapID) {
    currentMapID = mapID;
    ReturnAllPoints();

    MapScrollingInjection* injection = mapInjection.Resolve();
    MapScrollingDB* record = MapScrollingInjection::GetMapScrollingDB();
    const MapScrollingDataSO* asset = injection != nullptr ? injection->GetMapScrollingDataSO() : nullptr;
    if (record == nullptr || asset == nullptr) {
        engine::Debug::LogError("Can't find the level-map record or its map asset");
        return;
    }
    MapDB* page = record->GetMapWithMapID(mapID);
    const MapDataSO* pageAsset = asset->GetMapDataWithStageID(mapID);
    if (page == nullptr || pageAsset == nullptr) return;  // the lookups logged the miss

    SetBackgroundMap(*pageAsset);
    AvatarMarker* marker = avatarMarker.Resolve();
    // Hidden up front and shown again only if this page holds the highest level reached, so the
    // pin never lingers on another page.
    if (marker != nullptr) marker->Show(false);

    const int maxLevel = record->MaxLevelReached;
    const engine::Sprite greyStar = MapScrollingInjection::ToSprite(asset->sprGreyStar);
    const engine::Sprite star = MapScrollingInjection::ToSprite(asset->sprStar);
    const engine::Sprite locked = MapScrollingInjection::ToSprite(asset->GetSpritePointWithStatus(PointStatus::Locked));
    const engine::Sprite normal =
        MapScrollingInjection::ToSprite(asset->GetSpritePointWithStatus(PointStatus::NormalOpened));
    const engine::Sprite event =
        MapScrollingInjection::ToSprite(asset->GetSpritePointWithStatus(PointStatus::EventOpened));

    for (const LevelDB& level : page->LstLevelDB) {
        const LevelData* levelAsset = pageAsset->GetLevelDataWithStageID(level.LevelID);
        // A level in the record without asset data has no position, so it gets no point.
        if (levelAsset == nullptr) continue;
        LevelPoint* point = TakePoint();
        // A null here means the template or holder is missing, so the remaining levels would fail
        // the same way.
        if (point == nullptr) break;
        point->GetGameObject().SetActive(true);
        lstPointsOnMap.emplace_back(point);
        const glm::vec2 position = ConvertPixelToPosition({levelAsset->PixelPosition[0], levelAsset->PixelPosition[1]});
        if (engine::RectTransform* rect = point->rtfmLevelPoint.Resolve()) rect->SetAnchoredPosition(position);
        // Hands over the star sprites before UpdateLevelPointUI asks for the stars to be filled.
        point->Initialize(*this, greyStar, star);
        // With a highest level of 7, level 8 is locked, even if it is a boss level, while level 7
        // is open and carries the pin.
        if (level.LevelID > maxLevel) {
            point->UpdateLevelPointUI(level.LevelID, PointStatus::Locked, locked, level.StarReceived);
            continue;
        }
        const bool boss = MapScrollingInjection::IsMapBoss(level.LevelID);
        point->UpdateLevelPointUI(level.LevelID, boss ? PointStatus::EventOpened : PointStatus::NormalOpened,
                                  boss ? event : normal, level.StarReceived);
        if (level.LevelID == maxLevel && marker != nullptr) {
            if (injection != nullptr) marker->SetSprite(injection->GetAvatar());
            marker->Show(true);
            // Uses the same converted position as the level's point, so the pin and the point line
            // up.
            marker->SetAnchoredPosition(position);
        }
    }
    SetButtons(*record);
}

void MapScrollingHandler::SetButtons(const MapScrollingDB& record) {
    // Takes the last entry as the highest page, which relies on the list being in ascending MapID
    // order. An empty list gives 0, which hides the next button on any page from 1 up.
    const int lastMapID = record.LstMapDB.empty() ? 0 : record.LstMapDB.back().MapID;
    if (engine::Button* previous = btnPreviousMap.Resolve()) previous->GetGameObject().SetActive(currentMapID > 1);
    // The button stays visible on the last page too: on page 3 of 3 a click asks for page 4 and
    // gets the coming-soon notice.
    if (engine::Button* next = btnNextMap.Resolve()) next->GetGameObject().SetActive(lastMapID >= currentMapID);
}

void MapScrollingHandler::OnClickChangeMap(int direction) {
    AudioController::PlayClick();
    const MapScrollingDB* record = MapScrollingInjection::GetMapScrollingDB();
    const int lastMapID = record != nullptr && !record->LstMapDB.empty() ? record->LstMapDB.back().MapID : 0;
    int target = currentMapID + direction;
    if (target > lastMapID) {
        NotificationPopupHandler::ShowNotification(std::string(MapScrollingInjection::COMING_SOON));
        return;
    }
    // Going back from page 1 gives 0, raised to 1, which equals the current page, so nothing is
    // reloaded.
    target = std::max(target, 1);
    if (target == currentMapID) return;
    MapTransition* transition = mapTransition.Resolve();
    // Swaps the page, sets the scroll and then starts the fade out, in that order, so the new page
    // is complete before it is uncovered. The transition is held by handle because it may be gone
    // when this runs.
    auto change = [this, target, direction, handle = engine::Handle<MapTransition>(transition)] {
        currentMapID = target;
        LoadMap(target);
        // Next (+1) gives 0 and opens the new page at its bottom; previous (-1) gives 1 and opens
        // it at the top, so the climb continues where the last page ended.
        ChangeViewPosition(static_cast<float>(std::clamp(-direction, 0, 1)));
        if (MapTransition* live = handle.Resolve()) live->FadeOut(nullptr);
    };
    // Without a transition the page changes at once, with no fade.
    if (transition == nullptr) {
        change();
        return;
    }
    // The fade belongs to this page: a handler gone by then changes nothing.
    transition->FadeIn([self = engine::Handle<MapScrollingHandler>(this), change] {
        if (self.Resolve() != nullptr) change();
    });
}

// Searches only the shown points, as pooled ones still carry the level number of their last use.
LevelPoint* MapScrollingHandler::GetLevelPoint(int levelID) const {
    for (const auto& handle : lstPointsOnMap)
        if (LevelPoint* point = handle.Resolve(); point != nullptr && point->LevelID() == levelID) return point;
    return nullptr;
}

// Tints the ground and backdrop, then shows this page's artwork and hides that of the others.
// Artwork is built on a page's first visit and kept by MapID, so later visits only switch it on.
void MapScrollingHandler::SetBackgroundMap(const MapDataSO& page) {
    engine::Image* background = imgMapBG.Resolve();
    if (background == nullptr) return;
    const LevelMapArt::Look look = LevelMapArt::LookOf(page);
    background->SetColor(look.Ground);
    if (engine::Image* backdrop = imgBackdrop.Resolve()) backdrop->SetColor(look.Backdrop);
    for (auto& [id, art] : pageArt)
        if (engine::GameObject* object = art.Resolve()) object->SetActive(id == page.MapID);
    // Looking up a new MapID adds an empty handle, which resolves to null and leads to a build.
    // Artwork that has since been destroyed is rebuilt the same way.
    if (pageArt[page.MapID].Resolve() == nullptr)
        pageArt[page.MapID] = engine::Handle<engine::GameObject>(&LevelMapArt::Build(background->GetTransform(), page));
}

void MapScrollingHandler::OnSelectLevelPoint(int levelID) { MapScrollingInjection::OnSelectLevelPlay(levelID); }

}  // namespace kuvo
