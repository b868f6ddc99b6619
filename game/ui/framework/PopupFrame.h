#pragma once
// The look every popup shares, made with UIFactory: the dimming over the whole screen behind it,
// and in the safe area a popup panel with a title ribbon across its top, an optional round close
// button at its top-right corner, a column for the popup's own content and a row of buttons under
// it; the panel grows to fit them (long texts wrap inside it). Objects, for a popup of kind K:
//   K                                  the popup's root, stretched over the layer; carries the Popup
//   K/Dimmer                           takes every tap that reaches it
//   K/Content                          the canvas group the animations move, scale and fade
//   K/Content/SafeArea/Panel           the panel, centred
//   K/Content/SafeArea/Panel/Header/Title
//   K/Content/SafeArea/Panel/BtnClose  when asked for
//   K/Content/SafeArea/Panel/Body      a centred column: the popup's texts, icons, figures
//   K/Content/SafeArea/Panel/Buttons   a centred row under it
//
//   PopupFrame frame = PopupFrame::Build(layer, PopupType::NoEnergyPopup, {.Title = "Out of energy"});
//   frame.AddText("Message", "Watch an ad for one energy.");
//   UIFactory::Button(frame.Buttons->GetTransform(), "BtnShop", "Shop", ButtonStyle::Secondary, {});
//   EnergyPopup& popup = frame.AddPopup<EnergyPopup>();
#include "engine/core/GameObject.h"
#include "game/core/types/PopupType.h"
#include "game/ui/framework/Popup.h"
#include "game/ui/theme/Theme.h"

#include <string>

namespace engine {
class CanvasGroup;
class DimmingLayer;
class GameObject;
class HorizontalLayoutGroup;
class RectTransform;
class Text;
class Transform;
class VerticalLayoutGroup;
}  // namespace engine

namespace kuvo {

class ThemedButton;

struct PopupFrameOptions {
    std::string Title;         // the ribbon's text; empty: no ribbon
    bool CloseButton = false;  // a round ✖ at the panel's top-right corner (BtnClose)
    float Width = 620.0f;      // canvas units; fits 720 across, so the panel holds in portrait
};

struct PopupFrame {
    PopupType Type = PopupType::None;
    engine::GameObject* Root = nullptr;
    engine::DimmingLayer* Dimmer = nullptr;
    engine::CanvasGroup* Content = nullptr;
    engine::RectTransform* Panel = nullptr;
    engine::Text* Title = nullptr;                     // null without a ribbon
    ThemedButton* Close = nullptr;                     // null unless asked for
    engine::VerticalLayoutGroup* Body = nullptr;       // add the popup's content here, top to bottom
    engine::HorizontalLayoutGroup* Buttons = nullptr;  // and its buttons here, left to right
    float TextWidth = 0.0f;                            // the body's width, for wrapped texts

    // The frame of a popup of `type` under a layer's canvas, its root named after the kind.
    static PopupFrame Build(engine::Transform& layer, PopupType type, const PopupFrameOptions& options);

    // A centred text at the end of the body, wrapped at its width.
    engine::Text& AddText(std::string name, std::string text, TextSize size = TextSize::Body) const;
    // The popup component on the root, wired to the content and the dimmer.
    template <typename P> P& AddPopup() const {
        P& popup = Root->AddComponent<P>();
        Wire(popup);
        return popup;
    }

private:
    void Wire(Popup& popup) const;
};

}  // namespace kuvo
