/*
 * Builds the map page's object tree in code and hands the parts to MapScrollingHandler through
 * handles. Register gives the home screen two callbacks: one builds the page, the other
 * initializes the handler when the page is selected and that hasn't happened yet. The handler also
 * receives BuildPoint as a template, so level points are made on its demand, while the avatar pin
 * is built with the page. Siblings are created from back to front: backdrop, scrolling map, page
 * buttons, fade.
 */
#include "game/missions/screens/LevelMapPage.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "engine/ui/UITweens.h"
#include "game/missions/screens/AvatarMarker.h"
#include "game/missions/screens/LevelPoint.h"
#include "game/missions/screens/MapScrollingHandler.h"
#include "game/missions/screens/MapScrollingInjection.h"
#include "game/missions/screens/MapTransition.h"
#include "game/missions/screens/StarProcess.h"
#include "game/ui/home/HomeScreen.h"
#include "game/ui/theme/Theme.h"
#include "game/ui/theme/ThemeSprites.h"
#include "game/ui/theme/ThemedButton.h"
#include "game/ui/theme/UIFactory.h"

#include <array>
#include <string>

namespace kuvo {

namespace {

// The point's parts, in content units.
constexpr float PLATE = LevelPoint::PLATE;
// How far the shade is shifted below the plate, which shows as a dark lip under it.
constexpr float PLATE_LIP = 9.0f;
constexpr float BADGE = 62.0f;
constexpr float STAR = 46.0f;
constexpr float LABEL_SIZE = 36.0f;
constexpr glm::vec2 MARKER_SIZE{116.0f, 150.0f};

engine::RectTransform& RectOf(engine::GameObject& object) {
    return static_cast<engine::RectTransform&>(object.GetTransform());
}

// Every part built here ignores layout groups, so the positions set by hand stay in force.
engine::RectTransform& Child(engine::Transform& parent, std::string name) {
    engine::GameObject& object = parent.GetGameObject().GetScene().CreateUIObject(std::move(name), &parent);
    object.AddComponent<engine::LayoutElement>().SetIgnoreLayout(true);
    return RectOf(object);
}

engine::RectTransform& Stretched(engine::Transform& parent, std::string name) {
    engine::RectTransform& rect = Child(parent, std::move(name));
    rect.Stretch();
    return rect;
}

engine::Image& Picture(engine::RectTransform& rect, const engine::Color& colour, float radius) {
    engine::Image& image = rect.GetGameObject().AddComponent<engine::Image>();
    // A radius of 0 skips the rounded sprite and leaves a plain rectangle.
    if (radius > 0.0f) ThemeSprites::ApplyRoundedRect(image, radius);
    image.SetColor(colour);
    // Decoration takes no presses, so they reach the button or the map beneath. A caller that
    // needs them must turn this on again.
    image.raycastTarget = false;
    return image;
}

// Bottom-left anchored, centred on `centre` of the parent's rectangle measured from its
// bottom-left corner.
void PlaceIn(engine::RectTransform& rect, glm::vec2 centre, glm::vec2 size) {
    // Place is given the lower-left corner: centre (100, 50) with size (60, 20) becomes offset
    // (70, 40).
    UIFactory::Place(rect, {0.0f, 0.0f}, centre - size * 0.5f, size);
}

// Builds one level point under the given holder and returns it with its handles filled, but
// without a level: text, badge picture and stars are still unset.
LevelPoint& BuildPoint(engine::RectTransform& holder) {
    const ThemeData& theme = Theme::Get();
    engine::RectTransform& rect = Child(holder, LevelPoint::OBJECT_NAME);
    engine::GameObject& root = rect.GetGameObject();
    rect.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    // The pivot lies at the plate's centre, so the point's position is where the plate stands,
    // with the stars below. CheckLevelMapPages relies on the same size and pivot.
    const float plateCentreY = LevelPoint::SIZE.y * LevelPoint::PIVOT_Y;
    rect.SetPivot({0.5f, LevelPoint::PIVOT_Y});
    rect.SetSizeDelta(LevelPoint::SIZE);
    // The whole point is the touch area.
    root.AddComponent<engine::Image>().SetColor(engine::Colors::CLEAR);
    engine::Button& button = root.AddComponent<engine::Button>();
    // With no transition and no target graphic the button doesn't recolour anything, so the plate
    // keeps the colour it is given.
    button.transition = engine::Selectable::Transition::None;
    button.SetTargetGraphic(nullptr);

    const glm::vec2 plateCentre{LevelPoint::SIZE.x * 0.5f, plateCentreY};
    engine::RectTransform& shade = Child(rect, "Shade");
    PlaceIn(shade, plateCentre - glm::vec2(0.0f, PLATE_LIP), glm::vec2(PLATE));
    Picture(shade, engine::Color{0.0f, 0.0f, 0.0f, 0.28f}, PLATE * 0.5f);
    engine::RectTransform& ring = Child(rect, "Ring");
    PlaceIn(ring, plateCentre, glm::vec2(PLATE));
    Picture(ring, theme.Palette.ButtonLight, PLATE * 0.5f);
    engine::RectTransform& plate = Child(rect, "Plate");
    // Being 16 smaller than the ring, the plate leaves a light border 8 units wide all round.
    PlaceIn(plate, plateCentre, glm::vec2(PLATE - 16.0f));
    engine::Image& plateImage = Picture(plate, theme.Palette.ButtonPrimary, (PLATE - 16.0f) * 0.5f);
    engine::RectTransform& shine = Child(rect, "Shine");
    PlaceIn(shine, plateCentre + glm::vec2(-18.0f, 30.0f), {60.0f, 24.0f});
    Picture(shine, engine::Color{1.0f, 1.0f, 1.0f, 0.35f}, 12.0f);

    engine::RectTransform& labelRect = Child(rect, "Label");
    PlaceIn(labelRect, plateCentre, {PLATE, LABEL_SIZE * 1.3f});
    engine::Text& label = labelRect.GetGameObject().AddComponent<engine::Text>();
    label.SetFontSize(LABEL_SIZE);
    label.SetFontStyle(engine::FontStyle::Bold);
    label.SetAlignment(engine::TextAnchor::MiddleCenter);
    label.SetWrap(false);
    label.SetColor(theme.Palette.TextLight);

    engine::RectTransform& badge = Child(rect, "Badge");
    // An offset of 0.36 both ways is about 0.51 of the plate's width along the diagonal, so the
    // badge is centred on the upper right rim.
    PlaceIn(badge, plateCentre + glm::vec2(PLATE * 0.36f, PLATE * 0.36f), glm::vec2(BADGE));
    engine::Image& badgeImage = badge.GetGameObject().AddComponent<engine::Image>();
    badgeImage.preserveAspect = true;
    badgeImage.raycastTarget = false;

    engine::RectTransform& starsRect = Child(rect, "Stars");
    PlaceIn(starsRect, {LevelPoint::SIZE.x * 0.5f, STAR * 0.5f + 2.0f}, {STAR * 3.4f, STAR + 8.0f});
    StarProcess& stars = starsRect.GetGameObject().AddComponent<StarProcess>();
    for (int i = 0; i < StarProcess::STAR_COUNT; ++i) {
        engine::RectTransform& slot = Child(starsRect, "Star" + std::to_string(i + 1));
        // Only the middle star is raised. The row is 8 units taller than a star to make room for
        // it.
        const float raise = i == 1 ? 8.0f : 0.0f;
        // Centres fall at 23, 78.2 and 133.4, leaving gaps of 9.2. The last star ends at 156.4,
        // exactly the row's width of 3.4 stars.
        PlaceIn(slot, {STAR * (0.5f + 1.2f * static_cast<float>(i)), STAR * 0.5f + raise}, glm::vec2(STAR));
        Star& star = slot.GetGameObject().AddComponent<Star>();
        // Both pictures fill the same slot, the earned one over the grey one, and the Star
        // component holds a handle to each.
        for (const char* layer : {"Grey", "Earned"}) {
            engine::RectTransform& imageRect = Stretched(slot, layer);
            engine::Image& image = imageRect.GetGameObject().AddComponent<engine::Image>();
            image.preserveAspect = true;
            image.raycastTarget = false;
            (std::string(layer) == "Grey" ? star.imgGreyStar : star.imgStar) = engine::Handle<engine::Image>(&image);
        }
        // Added from left to right, so the index in the list matches the position in the row.
        stars.lstStar.emplace_back(&star);
    }

    LevelPoint& point = root.AddComponent<LevelPoint>();
    // These names are references to objects in the scene, so the handles stay meaningful after
    // this function returns.
    point.btnLevelPoint = engine::Handle<engine::Button>(&button);
    point.rtfmLevelPoint = engine::Handle<engine::RectTransform>(&rect);
    point.imgPoint = engine::Handle<engine::Image>(&badgeImage);
    point.imgPlate = engine::Handle<engine::Image>(&plateImage);
    point.tmpLevel = engine::Handle<engine::Text>(&label);
    point.starProcess = engine::Handle<StarProcess>(&stars);
    return point;
}

AvatarMarker& BuildMarker(engine::RectTransform& layer) {
    const ThemeData& theme = Theme::Get();
    engine::RectTransform& marker = Child(layer, "Marker");
    marker.SetAnchors({0.0f, 0.0f}, {0.0f, 0.0f});
    // Its position is the level's: the pin stands above the level's plate.
    marker.SetPivot({0.5f, -0.42f});
    // With a height of 150 the pivot lies 63 units below the rectangle, so the pin's tip stands
    // that far above the level's position.
    marker.SetSizeDelta(MARKER_SIZE);
    // The bob moves this inner rectangle, while AvatarMarker positions the outer one. On a single
    // rectangle the two would overwrite each other.
    engine::RectTransform& pin = Child(marker, "Pin");
    pin.Stretch();
    engine::RectTransform& tail = Child(pin, "Tail");
    // The tail covers heights 0 to 44 and the head starts at 34, so they overlap by 10 and no gap
    // shows.
    PlaceIn(tail, {MARKER_SIZE.x * 0.5f, 22.0f}, {34.0f, 44.0f});
    Picture(tail, theme.Palette.ButtonLight, 17.0f);
    engine::RectTransform& head = Child(pin, "Head");
    PlaceIn(head, {MARKER_SIZE.x * 0.5f, MARKER_SIZE.y - MARKER_SIZE.x * 0.5f}, glm::vec2(MARKER_SIZE.x));
    Picture(head, theme.Palette.ButtonLight, MARKER_SIZE.x * 0.5f);
    engine::RectTransform& avatarRect = Child(pin, "Avatar");
    // A picture 26 smaller than the head leaves a rim of 13 units around the avatar.
    PlaceIn(avatarRect, {MARKER_SIZE.x * 0.5f, MARKER_SIZE.y - MARKER_SIZE.x * 0.5f}, glm::vec2(MARKER_SIZE.x - 26.0f));
    engine::Image& avatar = avatarRect.GetGameObject().AddComponent<engine::Image>();
    avatar.preserveAspect = true;
    avatar.raycastTarget = false;
    // A gentle bob, so the eye finds the next level to play.
    engine::UITweens::AnchorPosY(pin, 12.0f, 0.6f)
        .SetEase(engine::Ease::InOutSine)
        .SetLoops(-1, engine::LoopType::Yoyo);

    AvatarMarker& component = marker.GetGameObject().AddComponent<AvatarMarker>();
    component.rtfmMarker = engine::Handle<engine::RectTransform>(&marker);
    component.imgAvatar = engine::Handle<engine::Image>(&avatar);
    // Stays hidden until Show(true), so the pin isn't seen at the corner before it has a position.
    marker.GetGameObject().SetActive(false);
    return component;
}

// Anchors one page button to an edge of the page, outside the scrolling content, so it stays put
// while the map moves. No click action is passed here; the returned button goes to the handler.
engine::Button& PageButton(engine::RectTransform& page, std::string name, std::string label, std::string_view icon,
                           glm::vec2 anchor, float offsetY) {
    ButtonOptions options;
    options.Icon = std::string(icon);
    options.Stacked = true;
    options.Size = glm::vec2(MapScrollingHandler::PAGE_BUTTON_SIZE);
    ThemedButton& button =
        UIFactory::Button(page, std::move(name), std::move(label), ButtonStyle::Secondary, nullptr, options);
    auto& rect = static_cast<engine::RectTransform&>(button.GetTransform());
    // Passing the current size back keeps the one chosen by UIFactory.
    UIFactory::Place(rect, anchor, {0.0f, offsetY}, rect.GetSizeDelta());
    return *button.FindButton();
}

}  // namespace

void LevelMapPage::Register() {
    HomeScreen::RegisterPage({
        .Type = ContentType::Map,
        .Name = "MapPage",
        .Build = [](engine::RectTransform& page) { Build(page); },
        .OnSelected =
            [](engine::RectTransform& page) {
                MapScrollingHandler* handler = page.GetGameObject().GetComponent<MapScrollingHandler>();
                // Selecting the page again finds the handler initialized and leaves it as it is.
                if (handler != nullptr && !handler->IsInitialized()) handler->Initialize();
            },
    });
}

MapScrollingHandler& LevelMapPage::Build(engine::RectTransform& page) {
    const ThemeData& theme = Theme::Get();
    engine::GameObject& root = page.GetGameObject();
    // The content has a fixed width, so on a wider page the backdrop shows on both sides.
    engine::Image& backdrop = Picture(Stretched(page, "Backdrop"), theme.Palette.Background, 0.0f);

    engine::RectTransform& view = Stretched(page, "ScrollMap");
    // Clips the content, which may be larger than the visible area.
    view.GetGameObject().AddComponent<engine::RectMask2D>();
    engine::ScrollRect& scroll = view.GetGameObject().AddComponent<engine::ScrollRect>();
    scroll.horizontal = false;
    scroll.vertical = true;
    scroll.movementType = engine::ScrollRect::MovementType::Elastic;

    engine::RectTransform& content = Child(view, "Content");
    // Anchor and pivot are both top centre, so position 0 shows the top of the map. With content
    // 2000 high in a view of 1200, scrolling to the bottom moves it up by 800.
    content.SetAnchors({0.5f, 1.0f}, {0.5f, 1.0f});
    content.SetPivot({0.5f, 1.0f});
    content.SetAnchoredPosition({0.0f, 0.0f});
    content.SetSizeDelta(MapScrollingHandler::ContentSize());
    scroll.content = engine::Handle<engine::RectTransform>(&content);
    scroll.viewport = engine::Handle<engine::RectTransform>(&view);

    // The ground takes presses, so a drag anywhere on the map scrolls it.
    engine::Image& background = Picture(Stretched(content, "Background"), theme.Palette.Background, 0.0f);
    background.raycastTarget = true;
    engine::RectTransform& points = Stretched(content, "Points");
    // Created after the points, so the avatar pin lies over them.
    engine::RectTransform& markers = Stretched(content, "Markers");
    AvatarMarker& marker = BuildMarker(markers);

    // Offsets are measured from the anchored edge. This one is negative to bring the button down
    // below the home screen's top bar; the lower button's is positive.
    engine::Button& next = PageButton(page, "BtnNextMap", "Next", "⬆️", {0.5f, 1.0f},
                                      -HomeScreen::TOP_BAR_HEIGHT - theme.Spacing.SmallGap);
    engine::Button& previous =
        PageButton(page, "BtnPreviousMap", "Back", "⬇️", {0.5f, 0.0f}, theme.Spacing.ScreenMargin);

    // Comes last among the page's children so that the fade covers the map and its buttons alike.
    engine::RectTransform& fadeRect = Stretched(page, "Fade");
    engine::Image& fade = Picture(fadeRect, theme.Palette.PanelInset, 0.0f);
    // Left active, it would hide the page from the start.
    fadeRect.GetGameObject().SetActive(false);
    MapTransition& transition = root.AddComponent<MapTransition>();
    transition.imgFadeTransition = engine::Handle<engine::Image>(&fade);

    MapScrollingInjection& injection = root.AddComponent<MapScrollingInjection>();
    // The handler must sit on the page's own object, because the selection callback looks for it
    // there.
    MapScrollingHandler& handler = root.AddComponent<MapScrollingHandler>();
    // Passes the function itself; no point is built at this moment.
    handler.levelPointTemplate = BuildPoint;
    handler.mapInjection = engine::Handle<MapScrollingInjection>(&injection);
    handler.mapTransition = engine::Handle<MapTransition>(&transition);
    handler.avatarMarker = engine::Handle<AvatarMarker>(&marker);
    handler.scrollRectMap = engine::Handle<engine::ScrollRect>(&scroll);
    handler.rtfmContentScrolling = engine::Handle<engine::RectTransform>(&content);
    handler.imgMapBG = engine::Handle<engine::Image>(&background);
    handler.imgBackdrop = engine::Handle<engine::Image>(&backdrop);
    handler.rtfmPointsHolder = engine::Handle<engine::RectTransform>(&points);
    handler.btnNextMap = engine::Handle<engine::Button>(&next);
    handler.btnPreviousMap = engine::Handle<engine::Button>(&previous);
    return handler;
}

}  // namespace kuvo
