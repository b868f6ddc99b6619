/*
 * Builds the object tree that popups share and hands it back as a PopupFrame of plain pointers
 * into the scene. Build has to come first: AddText hangs labels under Body and takes its wrap
 * width from TextWidth, while AddPopup puts the popup component on Root and lets Wire give it the
 * type, content group and dimmer. The frame owns nothing, so its pointers are good just as long as
 * the scene objects they name.
 */
#include "game/ui/framework/PopupFrame.h"

#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/DimmingLayer.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/theme/SafeAreaFitter.h"
#include "game/ui/theme/ThemedButton.h"
#include "game/ui/theme/UIFactory.h"

#include <algorithm>

namespace kuvo {
namespace {

constexpr float HEADER_HEIGHT = 84.0f;
constexpr float HEADER_RISE = 36.0f;  // how far the ribbon stands above the panel's top edge
constexpr float CLOSE_SIZE = 72.0f;
constexpr float CLOSE_OVERHANG = 20.0f;  // how far the close button stands out of the corner

// The cast is unchecked, so the object must be a UI object whose transform is a RectTransform.
engine::RectTransform& RectOf(engine::GameObject& object) {
    return static_cast<engine::RectTransform&>(object.GetTransform());
}

engine::GameObject& MakeStretched(engine::Transform& parent, std::string name) {
    engine::GameObject& object = parent.GetGameObject().GetScene().CreateUIObject(std::move(name), &parent);
    RectOf(object).Stretch();
    return object;
}

// For children placed by hand at the panel's edge: without this the panel's column would stack
// them as rows and grow by their height.
void IgnoreLayout(engine::GameObject& object) {
    auto* layout = object.GetComponent<engine::LayoutElement>();
    if (layout == nullptr) layout = &object.AddComponent<engine::LayoutElement>();
    layout->SetIgnoreLayout(true);
}

}  // namespace

PopupFrame PopupFrame::Build(engine::Transform& layer, PopupType type, const PopupFrameOptions& options) {
    const ThemeData& theme = Theme::Get();
    PopupFrame frame;
    frame.Type = type;
    frame.Root = &MakeStretched(layer, std::string(EnumName(type)));
    engine::Transform& root = frame.Root->GetTransform();
    // Made before Content, so it lies behind it, and outside Content's canvas group, so the
    // animations that move and scale the content leave the dimming in place.
    frame.Dimmer = &UIFactory::Dimmer(root);
    engine::GameObject& content = MakeStretched(root, "Content");
    frame.Content = &content.AddComponent<engine::CanvasGroup>();
    engine::GameObject& safe = MakeStretched(content.GetTransform(), "SafeArea");
    safe.AddComponent<SafeAreaFitter>().Apply();

    // The panel sizes its height to its column, so a longer text makes a taller panel.
    engine::RectTransform& panel =
        UIFactory::Panel(safe.GetTransform(), "Panel", PanelStyle::Popup, {options.Width, 0.0f});
    frame.Panel = &panel;
    panel.GetGameObject().GetComponent<engine::LayoutElement>()->SetPreferredHeight(-1.0f);
    auto& column = panel.GetGameObject().AddComponent<engine::VerticalLayoutGroup>();
    engine::RectOffset padding = UIFactory::PanelPadding(PanelStyle::Popup);
    // Makes room for what reaches into the panel from its top edge. Without a title the close
    // button reaches 72 - 20 = 52 units down, less one Gap. With both, just the ribbon's 36 are
    // added.
    if (!options.Title.empty())
        padding.top += HEADER_RISE;
    else if (options.CloseButton)
        padding.top += CLOSE_SIZE - CLOSE_OVERHANG - theme.Spacing.Gap;
    column.SetPadding(padding);
    column.SetSpacing(theme.Spacing.Gap * 1.5f);
    column.SetChildAlignment(engine::TextAnchor::UpperCenter);
    // The column sizes its children from their preferred sizes and doesn't stretch them, which
    // gives the fitter below a true height to follow.
    column.SetChildControlWidth(true);
    column.SetChildControlHeight(true);
    column.SetChildForceExpandWidth(false);
    column.SetChildForceExpandHeight(false);
    panel.GetGameObject().AddComponent<engine::ContentSizeFitter>().SetVerticalFit(
        engine::ContentSizeFitter::FitMode::PreferredSize);
    frame.TextWidth = options.Width - padding.Horizontal();

    if (!options.Title.empty()) {
        // The ribbon follows the panel's width up to a cap: 620 * 0.72 = 446.4 units for the
        // default width, 460 from about 639 on.
        const glm::vec2 size{std::min(options.Width * 0.72f, 460.0f), HEADER_HEIGHT};
        engine::RectTransform& header = UIFactory::Panel(panel, "Header", PanelStyle::Header, size);
        UIFactory::Place(header, {0.5f, 1.0f}, {0.0f, HEADER_RISE}, size);
        IgnoreLayout(header.GetGameObject());
        frame.Title = &UIFactory::Label(header, "Title", options.Title, TextSize::Heading, theme.Palette.TextLight);
        RectOf(frame.Title->GetGameObject()).Stretch(12.0f, theme.GetPanel(PanelStyle::Header).ShadeDepth, 12.0f, 0.0f);
    }
    if (options.CloseButton) {
        ButtonOptions look;
        look.Icon = "✖️";
        look.Size = glm::vec2(CLOSE_SIZE);
        look.CornerRadius = CLOSE_SIZE * 0.5f;
        frame.Close = &UIFactory::Button(panel, "BtnClose", "", ButtonStyle::Danger, {}, look);
        // Anchored to the top-right corner and pushed out by 20 on both axes.
        UIFactory::Place(RectOf(frame.Close->GetGameObject()), {1.0f, 1.0f}, glm::vec2(CLOSE_OVERHANG),
                         glm::vec2(CLOSE_SIZE));
        IgnoreLayout(frame.Close->GetGameObject());
    }
    // Body before Buttons: the column lays its children out in sibling order, and the header and
    // close button are left out of it.
    frame.Body = &UIFactory::Column(panel, "Body", theme.Spacing.Gap, false);
    frame.Buttons = &UIFactory::Row(panel, "Buttons", theme.Spacing.Gap, false);
    return frame;
}

engine::Text& PopupFrame::AddText(std::string name, std::string text, TextSize size) const {
    const ThemeData& theme = Theme::Get();
    engine::Text& label = UIFactory::Label(Body->GetTransform(), std::move(name), std::move(text), size,
                                           theme.Palette.TextDark, engine::TextAnchor::MiddleCenter);
    label.SetWrap(true);
    // Fixes the width the text wraps at and leaves the height open, so more lines make the body,
    // and with it the panel, taller.
    UIFactory::SetPreferredSize(label.GetGameObject(), {TextWidth, -1.0f});
    return label;
}

// Close and Buttons aren't touched here; whoever builds the popup connects them.
void PopupFrame::Wire(Popup& popup) const {
    popup.SetPopupType(Type);
    popup.SetContentGroup(Content);
    popup.SetDimmer(Dimmer);
}

}  // namespace kuvo
