/*
 * Builds the game's interface in code: each builder makes an object under a parent, adds engine
 * components, fills them from the theme and returns the part the caller goes on with. Sized
 * elements mostly carry their size twice, as a size delta for free placement and as preferred
 * sizes on a LayoutElement for layout groups. Controls made of several parts create those first,
 * then add a view component to the root, bind it to them and set its first value. Later siblings
 * draw over earlier ones, so the order in which layers are made matters.
 */
#include "game/ui/theme/UIFactory.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/DimmingLayer.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/theme/ChipView.h"
#include "game/ui/theme/ProgressBarView.h"
#include "game/ui/theme/SafeAreaFitter.h"
#include "game/ui/theme/StarRowView.h"
#include "game/ui/theme/ThemeSprites.h"
#include "game/ui/theme/ThemedButton.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <utility>

namespace kuvo {

namespace {

// The cast is unchecked, so the object must have a RectTransform, as those made with
// CreateUIObject do.
engine::RectTransform& RectOf(engine::GameObject& object) {
    return static_cast<engine::RectTransform&>(object.GetTransform());
}

// The child is created through the parent's own scene, so both belong to the same one.
engine::GameObject& MakeObject(engine::Transform& parent, std::string name) {
    return parent.GetGameObject().GetScene().CreateUIObject(std::move(name), &parent);
}

// A child that only decorates its parent: stretched over it with insets, no taps, no layout.
engine::Image& MakeDecoration(engine::Transform& parent, std::string name, float left, float bottom, float right,
                              float top) {
    engine::GameObject& object = MakeObject(parent, std::move(name));
    // Insets may be negative: the layer then reaches beyond its parent, as the focus ring does.
    RectOf(object).Stretch(left, bottom, right, top);
    // The parent may be given a layout group of its own, and a decoration must not take up a slot
    // in it.
    object.AddComponent<engine::LayoutElement>().SetIgnoreLayout(true);
    engine::Image& image = object.AddComponent<engine::Image>();
    image.raycastTarget = false;
    return image;
}

// Hands back the image it was given, so a builder can wrap the creation of a layer and its look in
// one expression.
engine::Image& MakeRounded(engine::Image& image, float radius, const engine::Color& colour) {
    ThemeSprites::ApplyRoundedRect(image, radius);
    image.SetColor(colour);
    return image;
}

bool IsBold(TextSize size) {
    return size == TextSize::Title || size == TextSize::Heading || size == TextSize::BigNumber;
}

// The size text needs on one line at its font size (canvas units).
glm::vec2 MeasureOneLine(engine::Text& text) {
    const float width = text.GetPreferredSize(0);
    engine::RectTransform* rect = text.GetRectTransform();
    // The rect takes the measured width before the height is asked for, so the height isn't
    // measured against the rect's old width. This resizes the text's own rect as a side effect.
    // The spare 2 units keep rounding from cutting it close: 100.3 becomes 103.
    rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, std::ceil(width) + 2.0f);
    // The height is at least 1.2 times the font size, so an empty text still gets a line: size 30
    // gives 36 or more.
    return {std::ceil(width) + 2.0f, std::ceil(std::max(text.GetPreferredSize(1), text.GetFontSize() * 1.2f))};
}

template <typename Group> Group& MakeGroup(engine::Transform& parent, std::string name, float gap, bool fitContent) {
    engine::GameObject& object = MakeObject(parent, std::move(name));
    Group& group = object.AddComponent<Group>();
    // A negative gap asks for the theme's default; zero is a real gap of nothing.
    group.SetSpacing(gap >= 0.0f ? gap : Theme::Get().Spacing.Gap);
    group.SetChildAlignment(engine::TextAnchor::MiddleCenter);
    // The group sizes its children from their preferred sizes, and with force-expand off it
    // doesn't spread leftover space among them. That is why the builders here put preferred sizes
    // on what they make.
    group.SetChildControlWidth(true);
    group.SetChildControlHeight(true);
    group.SetChildForceExpandWidth(false);
    group.SetChildForceExpandHeight(false);
    // With a fitter the group's own rect follows its content; without one the caller has to size
    // it, as MakeButtonLook does by stretching the content over the face.
    if (fitContent) {
        auto& fitter = object.AddComponent<engine::ContentSizeFitter>();
        fitter.SetHorizontalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
        fitter.SetVerticalFit(engine::ContentSizeFitter::FitMode::PreferredSize);
    }
    return group;
}

// Carries what MakeButtonLook built over to ThemedButton::Bind. The pointers don't own anything:
// the components belong to their objects. LabelSize is the size before any fitting.
struct ButtonParts {
    engine::Image* Focus = nullptr;
    engine::Image* Shade = nullptr;
    engine::Image* Face = nullptr;
    engine::Image* Icon = nullptr;
    engine::Text* Label = nullptr;
    float LabelSize = 0.0f;
};

// The face on its lip, and on the face the icon and label in a centred row (a column when stacked).
ButtonParts MakeButtonLook(engine::Transform& root, const ButtonStyleData& s, std::string label,
                           const ButtonOptions& options) {
    const ThemeData& theme = Theme::Get();
    // A negative radius means the style's own, so 0 can still ask for square corners.
    const float radius = options.CornerRadius >= 0.0f ? options.CornerRadius : s.CornerRadius;
    ButtonParts parts;
    // The ring round the button while a keyboard or controller has it selected, behind the rest.
    const float ring = -ThemedButton::FOCUS_RING_WIDTH;
    // The negative inset puts the ring 7 units outside each edge, and the radius grows by the same
    // 7 so that its curve stays parallel to the button's corner.
    parts.Focus = &MakeRounded(MakeDecoration(root, "Focus", ring, ring, ring, ring),
                               radius + ThemedButton::FOCUS_RING_WIDTH, theme.Palette.Focus);
    // Starts hidden; ThemedButton::ApplyFocus shows it when the button is highlighted.
    parts.Focus->GetGameObject().SetActive(false);
    // The shade stops a lip's height below the top and the face starts a lip's height above the
    // bottom. These are the offsets ThemedButton::ApplySink sets at rest, so the two places must
    // change together.
    parts.Shade = &MakeRounded(MakeDecoration(root, "Shade", 0.0f, 0.0f, 0.0f, s.LipHeight), radius, s.Shade);
    parts.Face = &MakeRounded(MakeDecoration(root, "Face", 0.0f, s.LipHeight, 0.0f, 0.0f), radius, s.Fill);

    // The content hangs under the face, so the icon and label move with it when it sinks.
    engine::Transform& face = parts.Face->GetTransform();
    // The two group types differ, so one branch is cast to their shared base to give the
    // conditional a common type.
    engine::HorizontalOrVerticalLayoutGroup& content =
        options.Stacked ? static_cast<engine::HorizontalOrVerticalLayoutGroup&>(
                              MakeGroup<engine::VerticalLayoutGroup>(face, "Content", 0.0f, false))
                        : MakeGroup<engine::HorizontalLayoutGroup>(face, "Content", theme.Spacing.SmallGap, false);
    // Half of PaddingX on each side; ThemedButton::FitLabel takes off the same total when it works
    // out the label's room.
    RectOf(content.GetGameObject()).Stretch(s.PaddingX * 0.5f, 0.0f, s.PaddingX * 0.5f, 0.0f);
    parts.Icon = &UIFactory::Icon(content.GetTransform(), "Icon", options.Icon, s.IconSize);
    // The icon object is made even when no emoji is given, so that ThemedButton::SetIcon has
    // something to show later. The label below is treated the same way.
    parts.Icon->GetGameObject().SetActive(!options.Icon.empty());

    engine::GameObject& labelObject = MakeObject(content.GetTransform(), "Label");
    labelObject.SetActive(!label.empty());
    engine::Text& text = labelObject.AddComponent<engine::Text>();
    text.SetText(std::move(label));
    // This size is also handed to Bind, where it becomes the upper limit for later fitting.
    parts.LabelSize = options.Stacked ? theme.GetFontSize(TextSize::Caption) : s.FontSize;
    text.SetFontSize(parts.LabelSize);
    text.SetFontStyle(engine::FontStyle::Bold);
    text.SetAlignment(engine::TextAnchor::MiddleCenter);
    text.SetWrap(false);
    parts.Label = &text;
    return parts;
}

// The style's height; as wide as the label needs, never under MinWidth, or square for an icon
// alone; never under the touch floor.
glm::vec2 NaturalButtonSize(const ButtonStyleData& s, const engine::Text& label, const ButtonOptions& options) {
    const ThemeData& theme = Theme::Get();
    glm::vec2 size = options.Size;
    // Zero or less on an axis means the natural size. Height is settled first because an icon-only
    // button copies it as its width.
    if (size.y <= 0.0f) size.y = s.Height;
    if (size.x <= 0.0f) {
        const bool hasLabel = !label.GetText().empty();
        const bool beside = !options.Icon.empty() && !options.Stacked;
        const float iconWidth = beside ? s.IconSize + (hasLabel ? theme.Spacing.SmallGap : 0.0f) : 0.0f;
        // The padding counts twice here but once in ThemedButton::FitLabel, which leaves slack for
        // its 5 % margin. A label of 200 with an icon of 40, a gap of 8 and a PaddingX of 24 gives
        // 296; FitLabel then has 224 of room and needs 210.
        size.x = hasLabel ? std::max(s.MinWidth, label.GetPreferredSize(0) + iconWidth + 2.0f * s.PaddingX) : size.y;
    }
    // The floor also holds for sizes the caller asked for.
    return glm::max(size, glm::vec2(theme.MinTouchSize));
}

}  // namespace

// ---- Canvases and screen roots ---------------------------------------------------------------

engine::Canvas& UIFactory::ScreenCanvas(engine::Scene& scene, std::string name, int sortingOrder) {
    // Created without a parent, so the canvas is a root object of the scene.
    engine::GameObject& object = scene.CreateUIObject(std::move(name));
    engine::Canvas& canvas = object.AddComponent<engine::Canvas>();
    canvas.sortingOrder = sortingOrder;
    ApplyCanvasScaling(canvas);
    return canvas;
}

void UIFactory::ApplyCanvasScaling(engine::Canvas& canvas) {
    const ThemeCanvas& scaling = Theme::Get().Canvas;
    canvas.uiScaleMode = engine::Canvas::ScaleMode::ScaleWithScreenSize;
    canvas.referenceResolution = scaling.ReferenceResolution;
    canvas.matchWidthOrHeight = scaling.MatchWidthOrHeight;
    // Comes after the scaling fields, so the canvas is fitted with the theme's reference already
    // in place.
    canvas.FitToScreen(engine::Screen::GetSize());
}

engine::RectTransform& UIFactory::SafeAreaRoot(engine::Canvas& canvas, std::string name) {
    engine::GameObject& object = MakeObject(canvas.GetTransform(), std::move(name));
    // Applied here, so the caller doesn't get a rect the fitter has yet to touch.
    object.AddComponent<SafeAreaFitter>().Apply();
    return RectOf(object);
}

engine::Image& UIFactory::Background(engine::Transform& parent, std::string name) {
    engine::GameObject& object = MakeObject(parent, std::move(name));
    RectOf(object).Stretch();
    // Keeps the backdrop stretched even when the parent arranges its children in a layout group.
    object.AddComponent<engine::LayoutElement>().SetIgnoreLayout(true);
    engine::Image& image = object.AddComponent<engine::Image>();
    // The sprite runs from white to light grey, so the palette colour set next is darkened towards
    // the bottom.
    image.SetSprite(ThemeSprites::VerticalShade());
    image.SetColor(Theme::Get().Palette.Background);
    // A backdrop takes no taps of its own.
    image.raycastTarget = false;
    return image;
}

engine::DimmingLayer& UIFactory::Dimmer(engine::Transform& parent, std::string name) {
    engine::GameObject& object = MakeObject(parent, std::move(name));
    RectOf(object).Stretch();
    object.AddComponent<engine::LayoutElement>().SetIgnoreLayout(true);
    // Unlike Background, this leaves the layer's handling of taps as the component sets it up.
    engine::DimmingLayer& layer = object.AddComponent<engine::DimmingLayer>();
    layer.SetColor(Theme::Get().Palette.Dim);
    return layer;
}

// ---- Containers ------------------------------------------------------------------------------

engine::RectTransform& UIFactory::Panel(engine::Transform& parent, std::string name, PanelStyle style, glm::vec2 size) {
    const PanelStyleData& s = Theme::Get().GetPanel(style);
    engine::GameObject& object = MakeObject(parent, std::move(name));
    engine::RectTransform& rect = RectOf(object);
    rect.SetSizeDelta(size);
    // Layers that would be hidden stay clear, so a see-through style isn't drawn over itself.
    const engine::Color none = engine::Colors::CLEAR;
    // The root image is the shade and covers the whole rect; Border and Fill are raised by
    // ShadeDepth, so the shade shows as a strip along the bottom.
    MakeRounded(object.AddComponent<engine::Image>(), s.CornerRadius, s.ShadeDepth > 0.0f ? s.Shade : none);
    engine::Transform& transform = object.GetTransform();
    MakeRounded(MakeDecoration(transform, "Border", 0.0f, s.ShadeDepth, 0.0f, 0.0f), s.CornerRadius,
                s.BorderWidth > 0.0f ? s.Border : none);
    const float w = s.BorderWidth;
    // The fill sits inside the border, with its radius reduced by the border's width so the border
    // stays even round the corners. A radius of 24, a border of 4 and a depth of 6 give insets of
    // 4, with 10 at the bottom, and a radius of 20. A border wider than the radius gives square
    // corners instead of a negative radius.
    MakeRounded(MakeDecoration(transform, "Fill", w, s.ShadeDepth + w, w, w), std::max(0.0f, s.CornerRadius - w),
                s.Fill);
    SetPreferredSize(object, size);
    return rect;
}

engine::RectOffset UIFactory::PanelPadding(PanelStyle style) {
    const PanelStyleData& s = Theme::Get().GetPanel(style);
    const float side = s.BorderWidth + s.Padding;
    engine::RectOffset padding;
    padding.left = side;
    padding.right = side;
    padding.top = side;
    // The bottom also clears the shade strip, so content is centred on the visible face: a border
    // of 4, a padding of 20 and a depth of 6 give 24 on three sides and 30 below.
    padding.bottom = side + s.ShadeDepth;
    return padding;
}

// A negative gap takes the theme's, and fitContent makes the row as large as its children.
engine::HorizontalLayoutGroup& UIFactory::Row(engine::Transform& parent, std::string name, float gap, bool fitContent) {
    return MakeGroup<engine::HorizontalLayoutGroup>(parent, std::move(name), gap, fitContent);
}

engine::VerticalLayoutGroup& UIFactory::Column(engine::Transform& parent, std::string name, float gap,
                                               bool fitContent) {
    return MakeGroup<engine::VerticalLayoutGroup>(parent, std::move(name), gap, fitContent);
}

// ---- Text and pictures -----------------------------------------------------------------------

engine::Text& UIFactory::Label(engine::Transform& parent, std::string name, std::string text, TextSize size,
                               const engine::Color& colour, engine::TextAnchor alignment) {
    engine::GameObject& object = MakeObject(parent, std::move(name));
    engine::Text& label = object.AddComponent<engine::Text>();
    label.SetText(std::move(text));
    label.SetFontSize(Theme::Get().GetFontSize(size));
    label.SetFontStyle(IsBold(size) ? engine::FontStyle::Bold : engine::FontStyle::Regular);
    label.SetAlignment(alignment);
    label.SetColor(colour);
    // Measured last, because the text, font size and weight set above all affect the width. The
    // size isn't updated when the text changes later.
    RectOf(object).SetSizeDelta(MeasureOneLine(label));
    return label;
}

engine::Text& UIFactory::BigNumber(engine::Transform& parent, std::string name, std::string text,
                                   const engine::Color& colour) {
    return Label(parent, std::move(name), std::move(text), TextSize::BigNumber, colour);
}

engine::Image& UIFactory::Icon(engine::Transform& parent, std::string name, std::string_view emoji, float size) {
    engine::GameObject& object = MakeObject(parent, std::move(name));
    // This size serves an icon placed by hand; the preferred size set below serves one inside a
    // row or column.
    RectOf(object).SetSizeDelta(glm::vec2(size));
    engine::Image& image = object.AddComponent<engine::Image>();
    image.SetEmoji(emoji);
    image.preserveAspect = true;
    // Lets a tap on the icon reach the control it sits on.
    image.raycastTarget = false;
    SetPreferredSize(object, glm::vec2(size));
    return image;
}

// ---- Controls --------------------------------------------------------------------------------

ThemedButton& UIFactory::Button(engine::Transform& parent, std::string name, std::string label, ButtonStyle style,
                                std::function<void()> onClick, const ButtonOptions& options) {
    const ThemeData& theme = Theme::Get();
    const ButtonStyleData& s = theme.GetButton(style);
    engine::GameObject& object = MakeObject(parent, std::move(name));

    // The root is the touch rectangle: transparent, but it takes the taps.
    object.AddComponent<engine::Image>().SetColor(engine::Colors::CLEAR);
    engine::Button& button = object.AddComponent<engine::Button>();
    button.transition = engine::Selectable::Transition::None;  // ThemedButton draws the states
    // Without a target graphic the engine's button has nothing of its own to recolour.
    button.SetTargetGraphic(nullptr);
    button.SetInteractable(options.Interactable);
    // Kept here until the ThemedButton exists to hold it. Without an onClick it stays empty, and
    // the button still works for listeners added later.
    engine::Subscription clicked;
    if (onClick) clicked = button.onClick.AddListener(std::move(onClick));

    const ButtonParts parts = MakeButtonLook(object.GetTransform(), s, std::move(label), options);
    // Has to follow MakeButtonLook: the width is measured from the label with its final text, size
    // and weight.
    const glm::vec2 size = NaturalButtonSize(s, *parts.Label, options);
    RectOf(object).SetSizeDelta(size);
    auto& layout = object.AddComponent<engine::LayoutElement>();
    // The minimum is the touch floor and the preferred size the natural one, so a tight layout may
    // squeeze the button down to a fingertip. ThemedButton::FitLabel then shrinks the label to
    // match.
    layout.SetMinWidth(theme.MinTouchSize);
    layout.SetMinHeight(theme.MinTouchSize);
    layout.SetPreferredWidth(size.x);
    layout.SetPreferredHeight(size.y);

    ThemedButton& themed = object.AddComponent<ThemedButton>();
    // Comes after the parts are complete, since Bind refreshes the look at once and so recolours,
    // moves and fits them.
    themed.Bind(button, *parts.Shade, *parts.Face, *parts.Icon, *parts.Label, style, parts.LabelSize, options.Stacked);
    themed.BindFocusRing(*parts.Focus);
    themed.KeepClickListener(std::move(clicked));
    return themed;
}

ProgressBarView& UIFactory::ProgressBar(engine::Transform& parent, std::string name, float width, float fraction) {
    const ProgressBarData& look = Theme::Get().ProgressBar;
    engine::GameObject& object = MakeObject(parent, std::move(name));
    // Never narrower than it is high, so the two round ends have room.
    const glm::vec2 size{std::max(width, look.Height), look.Height};
    RectOf(object).SetSizeDelta(size);
    // A radius of half the height turns the track into a pill.
    MakeRounded(object.AddComponent<engine::Image>(), look.Height * 0.5f, look.Track).raycastTarget = false;
    // Capped at a quarter of the height, so the fill keeps at least half of it: a height of 20
    // with an inset of 8 uses 5, leaving a fill 10 high with a radius of 5.
    const float inset = std::min(look.Inset, look.Height * 0.25f);
    engine::Image& fill = MakeRounded(MakeDecoration(object.GetTransform(), "Fill", inset, inset, inset, inset),
                                      look.Height * 0.5f - inset, look.Fill);
    // Must come after MakeRounded, which sets the type to Sliced and would undo this.
    fill.SetType(engine::Image::Type::Filled);
    fill.fillMethod = engine::FillMethod::Horizontal;
    // Keeps the nine-slice corners while the bar is partly filled, instead of cutting a stretched
    // picture.
    fill.slicedWhenFilled = true;

    engine::GameObject& labelObject = MakeObject(object.GetTransform(), "Label");
    RectOf(labelObject).Stretch();
    // The label lies over the bar and isn't part of any row built inside it.
    labelObject.AddComponent<engine::LayoutElement>().SetIgnoreLayout(true);
    engine::Text& label = labelObject.AddComponent<engine::Text>();
    label.SetFontSize(look.FontSize);
    label.SetFontStyle(engine::FontStyle::Bold);
    label.SetAlignment(engine::TextAnchor::MiddleCenter);
    label.SetWrap(false);
    label.SetColor(look.Label);
    // Hidden from the start; the bar shows no text until something switches the label on.
    labelObject.SetActive(false);

    SetPreferredSize(object, size);
    ProgressBarView& view = object.AddComponent<ProgressBarView>();
    // The view needs its fill and label before the first fraction is set.
    view.Bind(fill, label);
    view.SetFraction(fraction);
    return view;
}

StarRowView& UIFactory::StarRow(engine::Transform& parent, std::string name, int earned) {
    const StarsData& look = Theme::Get().Stars;
    engine::GameObject& object = MakeObject(parent, std::move(name));
    const float side = look.Size;
    // The middle star is larger by MiddleRaise and also lifted by 0.6 of it. With a size of 100, a
    // raise of 20 and a gap of 10 it is 120 wide and starts 12 up, and the row measures 340 by
    // 132.
    const float middle = look.Size + look.MiddleRaise;
    const float middleBottom = look.MiddleRaise * 0.6f;
    const glm::vec2 size{side * 2.0f + middle + look.Gap * 2.0f, middleBottom + middle};
    RectOf(object).SetSizeDelta(size);
    // Each entry is x, y, width and height from the row's bottom-left corner. In the same example
    // the stars start at 0, 110 and 240, and the last one ends at 340, the row's full width.
    const std::array<glm::vec4, StarRowView::STAR_COUNT> places{{
        {0.0f, 0.0f, side, side},
        {side + look.Gap, middleBottom, middle, middle},
        {side + middle + look.Gap * 2.0f, 0.0f, side, side},
    }};
    std::array<engine::Image*, StarRowView::STAR_COUNT> stars{};
    for (int i = 0; i < StarRowView::STAR_COUNT; ++i) {
        const glm::vec4 place = places[static_cast<size_t>(i)];
        engine::GameObject& star = MakeObject(object.GetTransform(), "Star" + std::to_string(i + 1));
        // Anchored at the corner, so the places above can be used as plain offsets.
        Place(RectOf(star), {0.0f, 0.0f}, {place.x, place.y}, {place.z, place.w});
        engine::Image& image = star.AddComponent<engine::Image>();
        image.SetSprite(ThemeSprites::Star());
        image.preserveAspect = true;
        image.raycastTarget = false;
        stars[static_cast<size_t>(i)] = &image;
    }
    SetPreferredSize(object, size);
    StarRowView& view = object.AddComponent<StarRowView>();
    // The stars are bound before the earned count is set, since the view works on the images it is
    // given.
    view.Bind(stars);
    view.SetEarned(earned);
    return view;
}

ChipView& UIFactory::Chip(engine::Transform& parent, std::string name, std::string_view emoji, std::string text,
                          std::function<void()> onPlus) {
    const ThemeData& theme = Theme::Get();
    const ChipData& look = theme.Chip;
    const glm::vec2 size{look.MinWidth, look.Height};
    // The pill is a Panel in the chip style, so its shade, border and fill are made first and the
    // icon, button and value draw over them.
    engine::RectTransform& pill = Panel(parent, std::move(name), PanelStyle::Chip, size);
    engine::Image& icon = Icon(pill, "Icon", emoji, look.IconSize);
    // Centres the icon in a square as wide as the chip is high: a height of 64 and an icon of 44
    // leave 10 on the left.
    Place(RectOf(icon.GetGameObject()), {0.0f, 0.5f}, {(look.Height - look.IconSize) * 0.5f, 0.0f},
          glm::vec2(look.IconSize));
    // The result isn't checked because Icon gives its object a LayoutElement through
    // SetPreferredSize. The chip places its parts by hand, so they opt out of layout.
    icon.GetGameObject().GetComponent<engine::LayoutElement>()->SetIgnoreLayout(true);

    // Stays null for a chip without an action, and the view is bound with that null.
    ThemedButton* plus = nullptr;
    if (onPlus) {
        ButtonOptions options;
        options.Size = glm::vec2(look.Height);
        // Half the chip's height makes the button's corners follow the pill's round end.
        options.CornerRadius = look.Height * 0.5f;
        plus = &Button(pill, "BtnPlus", "+", ButtonStyle::Primary, std::move(onPlus), options);
        engine::GameObject& plusObject = plus->GetGameObject();
        // Replaces the size Button chose, anchored to the middle of the right edge and never under
        // the touch floor.
        Place(RectOf(plusObject), {1.0f, 0.5f}, {0.0f, 0.0f}, glm::vec2(std::max(look.Height, theme.MinTouchSize)));
        // Button always adds a LayoutElement, so this lookup finds one.
        plusObject.GetComponent<engine::LayoutElement>()->SetIgnoreLayout(true);
    }

    engine::GameObject& valueObject = MakeObject(pill, "Value");
    const float left = look.Height;
    // The value runs between the icon's square and either the plus button with half a small gap,
    // or a margin of 0.4 of the height. A height of 64 and a gap of 8 reserve 64 on the left, and
    // 68 or 25.6 on the right.
    const float right = plus != nullptr ? look.Height + theme.Spacing.SmallGap * 0.5f : look.Height * 0.4f;
    RectOf(valueObject).Stretch(left, 0.0f, right, 0.0f);
    valueObject.AddComponent<engine::LayoutElement>().SetIgnoreLayout(true);
    engine::Text& value = valueObject.AddComponent<engine::Text>();
    value.SetText(std::move(text));
    value.SetFontSize(look.FontSize);
    value.SetFontStyle(engine::FontStyle::Bold);
    value.SetAlignment(engine::TextAnchor::MiddleCenter);
    value.SetWrap(false);
    value.SetColor(look.Label);

    ChipView& view = pill.GetGameObject().AddComponent<ChipView>();
    // The last argument is the width the text can't use, left and right together.
    view.Bind(icon, value, plus, left + right);
    return view;
}

// ---- Placement -------------------------------------------------------------------------------

void UIFactory::Place(engine::RectTransform& rect, glm::vec2 anchor, glm::vec2 offset, glm::vec2 size) {
    // With both anchors on one point, the size delta is the rect's actual size and doesn't depend
    // on the parent's.
    rect.SetAnchors(anchor, anchor);
    // The pivot matches the anchor, so the offset is measured between the same point on both
    // rects: an anchor of {1, 0.5} with no offset puts the right edge on the parent's right edge,
    // centred in height.
    rect.SetPivot(anchor);
    rect.SetSizeDelta(size);
    rect.SetAnchoredPosition(offset);
}

void UIFactory::SetPreferredSize(engine::GameObject& object, glm::vec2 size) {
    auto* layout = object.GetComponent<engine::LayoutElement>();
    // Reuses an element the object already has, so settings such as an ignored layout stay and no
    // second one is added.
    if (layout == nullptr) layout = &object.AddComponent<engine::LayoutElement>();
    // A negative size leaves that axis as it was; zero is set as a real preference.
    if (size.x >= 0.0f) layout->SetPreferredWidth(size.x);
    if (size.y >= 0.0f) layout->SetPreferredHeight(size.y);
}

}  // namespace kuvo
