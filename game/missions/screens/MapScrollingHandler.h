#pragma once
// The level-map page of the home screen: one map page at a time, its artwork with a button per
// level at the authored position, three stars under each, the avatar's pin on the highest open
// level, and the buttons to the next and previous pages, which change the page behind a fade.
// Points are pooled: changing pages makes no new ones once the largest page has been shown.
//
// The page is built once per home scene, the first time it is selected (Initialize).
//
// Positions: a level's PixelPosition is a pixel of the page's artwork, placed at
// pixel / 0.9481481 * 4 units of the content (the artwork is ART_PIXELS big); the content is then
// scaled to fit the page's width, at most MAX_MAP_WIDTH canvas units, so the map reads the same
// on a phone held either way.
#include "engine/core/Object.h"
#include "engine/core/Subscription.h"
#include "engine/driver/DriverRegistration.h"
#include "engine/driver/StateDump.h"
#include "game/core/records/MapScrollingDB.h"
#include "game/core/singleton/Singleton.h"
#include "game/missions/screens/LevelPoint.h"

#include <deque>
#include <functional>
#include <glm/glm.hpp>
#include <map>
#include <string>
#include <vector>

namespace engine {
class Button;
class GameObject;
class Image;
class RectTransform;
class ScrollRect;
}  // namespace engine

namespace kuvo {

class AvatarMarker;
class MapScrollingInjection;
class MapTransition;

class MapScrollingHandler final : public Singleton<MapScrollingHandler> {
public:
    static constexpr float PIXEL_DIVISOR = 0.9481481f;  // the single-precision value nearest 1024/1080
    static constexpr float PIXEL_FACTOR = 4.0f;
    static constexpr glm::ivec2 ART_PIXELS{256, 560};  // a page's artwork, in its own pixels
    static constexpr float MAX_MAP_WIDTH = 760.0f;     // canvas units
    static constexpr float MIN_MAP_WIDTH = 720.0f;     // the narrowest a 16:9 to 9:16 screen gives
    static constexpr float PAGE_BUTTON_SIZE = 112.0f;  // canvas units, square
    static constexpr float INITIAL_SCROLL_BIAS = 0.1f;

    // Authored references (the page's builder sets them).
    engine::Handle<MapScrollingInjection> mapInjection;
    // Makes a new point under the holder (the point's template).
    std::function<LevelPoint&(engine::RectTransform& holder)> levelPointTemplate;
    engine::Handle<MapTransition> mapTransition;
    engine::Handle<AvatarMarker> avatarMarker;
    engine::Handle<engine::ScrollRect> scrollRectMap;
    engine::Handle<engine::RectTransform> rtfmContentScrolling;
    engine::Handle<engine::Image> imgMapBG;
    engine::Handle<engine::Image> imgBackdrop;  // the page's ground beside the map on wide screens
    engine::Handle<engine::RectTransform> rtfmPointsHolder;
    engine::Handle<engine::Button> btnNextMap;
    engine::Handle<engine::Button> btnPreviousMap;

    std::deque<engine::Handle<LevelPoint>> queueLevelPoints;  // pooled, hidden
    std::vector<engine::Handle<LevelPoint>> lstPointsOnMap;   // on the shown page
    int currentMapID = 0;

    void Awake() override;
    void OnDestroy() override;

    // Shows the page holding the highest open level, wires the page buttons and scrolls to the pin.
    void Initialize();
    bool IsInitialized() const { return initialized; }
    void LoadMap(int mapID);
    // +1 next, -1 previous.
    void OnClickChangeMap(int direction);
    // The vertical scroll position, clamped to [0, 1] (0 the bottom).
    void ChangeViewPosition(float value);
    // The point of that level on the shown page, or null.
    LevelPoint* GetLevelPoint(int levelID) const;
    static glm::vec2 ConvertPixelToPosition(glm::ivec2 pixel);
    static glm::vec2 ContentSize() { return ConvertPixelToPosition(ART_PIXELS); }
    void SetCurrentMapID(int mapID) { currentMapID = mapID; }
    void SetBackgroundMap(const MapDataSO& page);
    void OnSelectLevelPoint(int levelID);

    // Scales the content to the page's width (at most MAX_MAP_WIDTH); runs on every resize.
    void FitContentToView();
    // Points made so far (pooled ones included).
    int GetCreatedPointCount() const { return createdPoints; }

private:
    LevelPoint* TakePoint();
    void ReturnAllPoints();
    void SetButtons(const MapScrollingDB& record);
    void ScrollToMarker();
    void WriteDumpSection(engine::StateDump::Json& out) const;

    bool initialized = false;
    int createdPoints = 0;
    std::map<int, engine::Handle<engine::GameObject>> pageArt;  // each page's artwork, built once
    engine::Subscription nextClicked;
    engine::Subscription previousClicked;
    engine::Subscription viewResized;
    engine::DriverRegistration dumpSection;
};

}  // namespace kuvo
