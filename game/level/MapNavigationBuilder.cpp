// The arrows' part of the game scene: the arrow template, the four side bars on a canvas over the
// map (under the HUD), and the controller.
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Templates.h"
#include "engine/render/PixelImage.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/level/GameSceneBuilder.h"
#include "game/level/MapNavigationController.h"
#include "game/ui/theme/UIFactory.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace kuvo {
namespace {

constexpr int CANVAS_ORDER = 5;          // over the map, under the level's HUD
// Leaves 20 units on either side of a 72-unit arrow centred across the bar.
constexpr float BAR_THICKNESS = 112.0f;
constexpr float BAR_INSET_TOP = 150.0f;  // the goals and the countdown sit there
constexpr float BAR_INSET_BOTTOM = 120.0f;
constexpr float BAR_INSET_SIDE = 150.0f;
constexpr float ARROW_SIZE = 72.0f;
constexpr float ICON_SIZE = 40.0f;
constexpr float POINTER_SIZE = 26.0f;
// Width and height of the generated pictures, in pixels; the soft edges below are worked out from
// it.
constexpr int PICTURE_PIXELS = 64;

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// A white disc with a darker rim, soft at the edge.
engine::Sprite BadgeSprite() {
    // Drawn on the first call only; later calls return the kept sprite.
    static const engine::Sprite badge = [] {
        const float half = PICTURE_PIXELS * 0.5f;
        std::vector<uint8_t> rgba(static_cast<size_t>(PICTURE_PIXELS) * PICTURE_PIXELS * 4);
        for (int y = 0; y < PICTURE_PIXELS; ++y)
            for (int x = 0; x < PICTURE_PIXELS; ++x) {
                // The half-pixel shift samples pixel centres, which keeps the disc symmetric:
                // column 0 gives -0.984 and column 63 gives +0.984.
                const float dx = (x + 0.5f - half) / half, dy = (y + 0.5f - half) / half;
                const float r = std::sqrt(dx * dx + dy * dy);
                uint8_t* px = &rgba[(static_cast<size_t>(y) * PICTURE_PIXELS + static_cast<size_t>(x)) * 4];
                // The outer 16% of the radius forms the rim, grey 140 instead of 255.
                const float shade = r > 0.84f ? 0.55f : 1.0f;
                px[0] = px[1] = px[2] = ToByte(shade);
                // One minus r, times half, is the distance to the edge in pixels, so alpha fades
                // over the last pixel. At r = 0.75 it is 8 and clamps to opaque, half a pixel
                // inside gives about half alpha, and outside the disc it is negative and clamps to
                // 0.
                px[3] = ToByte((1.0f - r) * half);
            }
        return engine::Sprite::FromPixels(engine::PixelImage::Create(PICTURE_PIXELS, PICTURE_PIXELS, std::move(rgba)));
    }();
    return badge;
}

// A white triangle pointing towards `side` (0 left, 1 up, 2 right, 3 down), soft at the edge.
engine::Sprite PointerSprite(int side) {
    // The first call draws all four directions, whichever side was asked for.
    static const std::array<engine::Sprite, 4> pointers = [] {
        std::array<engine::Sprite, 4> out;
        for (int s = 0; s < 4; ++s) {
            std::vector<uint8_t> rgba(static_cast<size_t>(PICTURE_PIXELS) * PICTURE_PIXELS * 4);
            for (int y = 0; y < PICTURE_PIXELS; ++y)
                for (int x = 0; x < PICTURE_PIXELS; ++x) {
                    // u runs from the base (0) to the tip (1), v across (-1..1); image rows go down.
                    const float fx = (x + 0.5f) / PICTURE_PIXELS, fy = (y + 0.5f) / PICTURE_PIXELS;
                    float u = 0.0f, v = 0.0f;
                    // Each case measures u towards its own side. For left, u is 1 - fx, so the tip
                    // lies at column 0; for up, u is 1 - fy, so the tip lies at row 0, the top of
                    // the image.
                    switch (s) {
                        case 0: u = 1.0f - fx; v = fy * 2.0f - 1.0f; break;
                        case 1: u = 1.0f - fy; v = fx * 2.0f - 1.0f; break;
                        case 2: u = fx; v = fy * 2.0f - 1.0f; break;
                        default: u = fy; v = fx * 2.0f - 1.0f; break;
                    }
                    // The triangle's half-width shrinks from 1 at the base to 0 at the tip, so
                    // this is positive inside and negative outside. At u = 0.25 the half-width is
                    // 0.75: v = 0.5 leaves 0.25, while v = 0.9 gives -0.15.
                    const float inside = (1.0f - u) - std::abs(v);
                    uint8_t* px = &rgba[(static_cast<size_t>(y) * PICTURE_PIXELS + static_cast<size_t>(x)) * 4];
                    px[0] = px[1] = px[2] = 255;
                    // v covers 2 units over 64 pixels, so multiplying by 32 turns the margin into
                    // pixels and the edge fades over one pixel.
                    px[3] = ToByte(inside * PICTURE_PIXELS * 0.5f);
                }
            out[static_cast<size_t>(s)] =
                engine::Sprite::FromPixels(engine::PixelImage::Create(PICTURE_PIXELS, PICTURE_PIXELS, std::move(rgba)));
        }
        return out;
    }();
    // side must be 0 to 3; the index isn't checked.
    return pointers[static_cast<size_t>(side)];
}

// Creates the picture as a child of parent, in parent's own scene, and returns the component so
// the caller can keep a handle to it.
engine::Image& AddImage(engine::Transform& parent, const char* name, engine::Sprite sprite, glm::vec2 anchor,
                        glm::vec2 offset, float size, const glm::vec4& tint) {
    engine::GameObject& object = parent.GetGameObject().GetScene().CreateUIObject(name, &parent);
    auto& image = object.AddComponent<engine::Image>();
    image.SetSprite(std::move(sprite));
    image.SetColor(tint);
    image.raycastTarget = false;
    UIFactory::Place(static_cast<engine::RectTransform&>(object.GetTransform()), anchor, offset, {size, size});
    return image;
}

// Builds the template's content on a root that must already have a RectTransform, since the cast
// isn't checked. The handles stored in the indicator are what its methods later use to show
// pointers and set the icon.
void BuildArrow(engine::GameObject& root) {
    auto& rect = static_cast<engine::RectTransform&>(root.GetTransform());
    // With a centred pivot, the zero anchored position set by SetArrowIndicatorBar puts the
    // arrow's middle on the anchor point.
    rect.SetPivot({0.5f, 0.5f});
    rect.SetSizeDelta({ARROW_SIZE, ARROW_SIZE});
    auto& arrow = root.AddComponent<MapArrowIndicator>();
    arrow.rectTransform = engine::Handle<engine::RectTransform>(&rect);
    const glm::vec4 pointerTint{1.0f, 0.32f, 0.24f, 1.0f};
    // Each pointer sits on the badge's edge that faces its side of the screen.
    const glm::vec2 places[4] = {{0.0f, 0.5f}, {0.5f, 1.0f}, {1.0f, 0.5f}, {0.5f, 0.0f}};
    // Moves each pointer two units outwards, away from the badge.
    const glm::vec2 nudges[4] = {{-2.0f, 0.0f}, {0.0f, 2.0f}, {2.0f, 0.0f}, {0.0f, -2.0f}};
    const char* names[4] = {"PointLeft", "PointTop", "PointRight", "PointBottom"};
    for (int s = 0; s < 4; ++s) {
        engine::Image& pointer = AddImage(rect, names[s], PointerSprite(s), places[s], nudges[s], POINTER_SIZE, pointerTint);
        // All pointers start hidden; SetArrow later shows the one for the chosen side.
        pointer.GetGameObject().SetActive(false);
        arrow.Arrows[static_cast<size_t>(s)] = engine::Handle<engine::Image>(&pointer);
    }
    // The badge is 72 - 16 = 56 units wide, which leaves an 8-unit margin around it inside the
    // arrow's rectangle.
    AddImage(rect, "Badge", BadgeSprite(), {0.5f, 0.5f}, {0.0f, 0.0f}, ARROW_SIZE - 16.0f, {1.0f, 1.0f, 1.0f, 0.92f});
    // No picture yet: MapArrowIndicator::Initialize sets the icon for each target the arrow is
    // given.
    engine::Image& icon = AddImage(rect, "Icon", engine::Sprite(), {0.5f, 0.5f}, {0.0f, 0.0f}, ICON_SIZE, {1, 1, 1, 1});
    arrow.Icon = engine::Handle<engine::Image>(&icon);
}

// Offsets count from the anchors, so a bar stretches with the safe area along its edge and keeps
// its thickness. In a safe area 1000 high, the left bar runs from 120 to 850, a length of 730.
engine::RectTransform& AddBar(engine::RectTransform& parent, const char* name, glm::vec2 anchorMin, glm::vec2 anchorMax,
                              glm::vec2 offsetMin, glm::vec2 offsetMax) {
    engine::GameObject& object = parent.GetGameObject().GetScene().CreateUIObject(name, &parent);
    auto& bar = static_cast<engine::RectTransform&>(object.GetTransform());
    bar.SetAnchors(anchorMin, anchorMax);
    bar.SetOffsetMin(offsetMin);
    bar.SetOffsetMax(offsetMax);
    return bar;
}

}  // namespace

MapNavigationController& BuildMapNavigation(engine::Scene& scene) {
    engine::Canvas& canvas = UIFactory::ScreenCanvas(scene, "NavigationCanvas", CANVAS_ORDER);
    engine::RectTransform& safe = UIFactory::SafeAreaRoot(canvas);
    MapNavigationController& controller = canvas.GetGameObject().AddComponent<MapNavigationController>();
    // SideBars is indexed by the Side values, so each bar must go into its own slot or arrows
    // would appear on the wrong edge.
    const float t = BAR_THICKNESS;
    controller.SideBars[MapArrowIndicator::LEFT] = engine::Handle<engine::RectTransform>(
        &AddBar(safe, "BarLeft", {0.0f, 0.0f}, {0.0f, 1.0f}, {0.0f, BAR_INSET_BOTTOM}, {t, -BAR_INSET_TOP}));
    // The vertical offsets come to -232 and -120, so this bar lies 120 to 232 units below the top.
    // Its ends are inset by 150, which keeps it clear of the 112-unit side bars.
    controller.SideBars[MapArrowIndicator::TOP] = engine::Handle<engine::RectTransform>(
        &AddBar(safe, "BarTop", {0.0f, 1.0f}, {1.0f, 1.0f}, {BAR_INSET_SIDE, -BAR_INSET_TOP + 30.0f - t}, {-BAR_INSET_SIDE, -BAR_INSET_TOP + 30.0f}));
    controller.SideBars[MapArrowIndicator::RIGHT] = engine::Handle<engine::RectTransform>(
        &AddBar(safe, "BarRight", {1.0f, 0.0f}, {1.0f, 1.0f}, {-t, BAR_INSET_BOTTOM}, {0.0f, -BAR_INSET_TOP}));
    controller.SideBars[MapArrowIndicator::BOTTOM] = engine::Handle<engine::RectTransform>(
        &AddBar(safe, "BarBottom", {0.0f, 0.0f}, {1.0f, 0.0f}, {BAR_INSET_SIDE, 0.0f}, {-BAR_INSET_SIDE, t}));
    return controller;
}

void RegisterMapNavigation() {
    // The controller's ArrowIndicatorTemplate defaults to this same name, which is how TakeArrow's
    // Instantiate reaches BuildArrow.
    engine::Templates::Register(MapNavigationController::ARROW_TEMPLATE, BuildArrow, engine::TemplateRoot::CanvasObject);
    GameSceneBuilder::AddPlugin("MapNavigation", [](engine::Scene& scene) { BuildMapNavigation(scene); });
}

}  // namespace kuvo
