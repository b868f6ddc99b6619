#pragma once
// Builders of the themed widgets every screen and popup is made of. Each makes a small tree of
// canvas objects under `parent`, rooted at an object named `name` (the play driver finds
// elements by object path, "Canvas/Popup/BtnPlay", or by the text they show, so names are the
// caller's), coloured and sized from Theme::Get(). Sizes are canvas units of a ScreenCanvas.
//
// Placement: a widget's root starts centred in its parent (anchors and pivot at the middle) at
// its natural size, with a LayoutElement giving that size to layout groups. Move it with Place,
// stretch it with RectTransform::Stretch, or put it in a Row or Column. Decorative children
// (Shade, Border, Fill, Face...) are drawn before anything the caller adds, take no taps and
// take no part in layouts, so a panel's own children lay out as if they were alone.
//
//   engine::Canvas& canvas = UIFactory::ScreenCanvas(scene, "Canvas", 10);
//   engine::RectTransform& safe = UIFactory::SafeAreaRoot(canvas);
//   UIFactory::Dimmer(canvas.GetTransform());
//   engine::RectTransform& popup = UIFactory::Panel(safe, "Popup", PanelStyle::Popup, {600, 520});
//   UIFactory::Button(popup, "BtnPlay", "Play", ButtonStyle::Primary, [] { StartGame(); });
#include "engine/render/Color.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/LayoutGroup.h"
#include "game/ui/theme/Theme.h"

#include <functional>
#include <glm/glm.hpp>
#include <string>
#include <string_view>

namespace engine {
class Canvas;
class DimmingLayer;
class GameObject;
class Image;
class RectTransform;
class Scene;
class Text;
class Transform;
}  // namespace engine

namespace kuvo {

class ChipView;
class ProgressBarView;
class StarRowView;
class ThemedButton;

struct ButtonOptions {
    std::string Icon;            // an emoji before the label, or alone when the label is empty
    glm::vec2 Size{0.0f};        // 0 on an axis: the natural size (label width and style height)
    float CornerRadius = -1.0f;  // < 0: the style's (half the height makes a round end)
    bool Stacked = false;        // the icon above a caption-sized label (tab bars)
    bool Interactable = true;
};

class UIFactory {
public:
    // ---- Canvases and screen roots -------------------------------------------------------

    // A root canvas of the scene scaled as the theme says (1280×720 reference, matched on the
    // screen's area, so a phone held either way gets the same scale) and covering the screen.
    // Higher sortingOrder draws above (and takes taps before) lower ones.
    static engine::Canvas& ScreenCanvas(engine::Scene& scene, std::string name, int sortingOrder = 0);
    // The theme's scaling on a canvas made elsewhere.
    static void ApplyCanvasScaling(engine::Canvas& canvas);
    // A child of the canvas anchored to the screen's safe area (SafeAreaFitter), following it as
    // the screen turns or the window resizes. Screens anchor their content to it, not to the canvas.
    static engine::RectTransform& SafeAreaRoot(engine::Canvas& canvas, std::string name = "SafeArea");
    // The screen's background colour stretched over `parent`, shading gently darker towards
    // the bottom; takes no taps.
    static engine::Image& Background(engine::Transform& parent, std::string name = "Background");
    // Full-screen dimming behind a popup: stretched over `parent` (the canvas, or a popup root
    // that covers the screen: not the safe area), in the palette's Dim. It takes every tap that
    // reaches it, so nothing behind it can be pressed; engine::CutOut children punch holes
    // that let taps through (tutorials).
    static engine::DimmingLayer& Dimmer(engine::Transform& parent, std::string name = "Dimmer");

    // ---- Containers ----------------------------------------------------------------------

    // A rounded, nine-sliced panel of a style, `size` big. Objects: <name> (the style's Shade
    // over the whole rectangle, clear when the style has no lip; it takes taps, so taps on a
    // popup don't fall through), <name>/Border (ShadeDepth up from the bottom, clear without a
    // border), <name>/Fill (BorderWidth inside the border). Add content to <name>; PanelPadding
    // gives the insets that keep it inside the fill.
    static engine::RectTransform& Panel(engine::Transform& parent, std::string name, PanelStyle style, glm::vec2 size);
    // The room from a panel's edges to its content: border, the style's padding, and the lip.
    static engine::RectOffset PanelPadding(PanelStyle style);
    // A horizontal or vertical layout group: children at their preferred sizes, `gap` apart
    // (< 0: the theme's Gap), centred. With fitContent the group's object sizes itself to its
    // children (place it with Place); without, the caller sizes it (stretch it over a panel).
    static engine::HorizontalLayoutGroup& Row(engine::Transform& parent, std::string name, float gap = -1.0f,
                                              bool fitContent = true);
    static engine::VerticalLayoutGroup& Column(engine::Transform& parent, std::string name, float gap = -1.0f,
                                               bool fitContent = true);

    // ---- Text and pictures ---------------------------------------------------------------

    // A label at a theme size (Title, Heading and BigNumber bold), sized to its text on one line;
    // give it a width to wrap longer text. Takes no taps.
    static engine::Text& Label(engine::Transform& parent, std::string name, std::string text, TextSize size,
                               const engine::Color& colour,
                               engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
    // A large bold figure (scores, rewards, prices).
    static engine::Text& BigNumber(engine::Transform& parent, std::string name, std::string text,
                                   const engine::Color& colour);
    // An emoji picture `size` units square, keeping its proportions. Takes no taps.
    static engine::Image& Icon(engine::Transform& parent, std::string name, std::string_view emoji, float size);

    // ---- Controls ------------------------------------------------------------------------

    // A button with pressed and disabled looks (ThemedButton). Its touch rectangle <name> is at
    // least the theme's MinTouchSize on both axes; the natural size is the style's height by
    // the label's width plus padding (at least MinWidth), square when there is no label.
    // Objects: <name> (engine::Button, ThemedButton), <name>/Focus (the selection ring, shown while
    // a keyboard or controller has the button selected), <name>/Shade, <name>/Face,
    // <name>/Face/Content (a centred row, or column when Stacked), <name>/Face/Content/Icon,
    // <name>/Face/Content/Label.
    // onClick runs on a tap released over it, or on Button::Press from code, while interactable.
    static ThemedButton& Button(engine::Transform& parent, std::string name, std::string label, ButtonStyle style,
                                std::function<void()> onClick, const ButtonOptions& options = {});
    // A progress bar (ProgressBarView) `width` wide at the theme's height, showing `fraction`.
    // Objects: <name> (track), <name>/Fill, <name>/Label (hidden until ProgressBarView::SetLabel).
    static ProgressBarView& ProgressBar(engine::Transform& parent, std::string name, float width,
                                        float fraction = 0.0f);
    // Three stars (StarRowView), `earned` of them gold, the rest grey. Objects: <name>,
    // <name>/Star1..Star3, left to right.
    static StarRowView& StarRow(engine::Transform& parent, std::string name, int earned);
    // A currency chip (ChipView): a pill of the Chip panel style, Chip.Height high and at least
    // Chip.MinWidth wide (wider for long amounts), with the emoji, the amount, and with onPlus a
    // round "+" button at the right end. Objects: <name>, <name>/Icon, <name>/Value, <name>/BtnPlus.
    static ChipView& Chip(engine::Transform& parent, std::string name, std::string_view emoji, std::string text,
                          std::function<void()> onPlus = {});

    // ---- Placement -----------------------------------------------------------------------

    // Pins a rectangle to one point of its parent: anchors and pivot at `anchor` ((0, 0) the
    // bottom-left corner, (0.5, 1) the middle of the top edge), `offset` from it, `size` big.
    static void Place(engine::RectTransform& rect, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size);
    // The size a layout group gives the object (its LayoutElement's preferred size, added when
    // missing); a negative axis keeps the size it had on that axis.
    static void SetPreferredSize(engine::GameObject& object, glm::vec2 size);
};

}  // namespace kuvo
