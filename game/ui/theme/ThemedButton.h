#pragma once
// The look of a button made by UIFactory::Button, following its engine::Button each frame:
// the face sits on a darker lip and sinks into it while pressed (eased over the theme's
// ButtonPress time, unscaled, so buttons of a paused game still answer); a disabled button
// turns grey. A label wider than the face shrinks to fit, and takes two lines when shrinking
// alone would make it too small to read.
//
// Objects (see UIFactory::Button): <name> (touch rectangle, Button, this), <name>/Shade,
// <name>/Face, <name>/Face/Content/Icon, <name>/Face/Content/Label.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Subscription.h"
#include "game/ui/theme/Theme.h"

#include <string>
#include <string_view>
#include <utility>

namespace engine {
class Button;
class Image;
class RectTransform;
class Text;
}  // namespace engine

namespace kuvo {

class ThemedButton final : public engine::Component {
public:
    static constexpr float FOCUS_RING_WIDTH = 7.0f;  // canvas units round the button's edge

    engine::Button* FindButton() const;
    engine::Text* FindLabel() const;
    engine::Image* FindIcon() const;
    engine::Image* FindFace() const;

    const std::string& GetLabel() const;
    void SetLabel(std::string text);
    // An emoji shown before the label; empty hides the icon.
    void SetIcon(std::string_view emoji);

    ButtonStyle GetStyle() const { return style; }
    // Colours, lip and label size of another style (the corner radius stays as built).
    void SetStyle(ButtonStyle value);

    // The button's own interactable flag, with the look applied at once.
    void SetInteractable(bool value);
    bool IsInteractable() const;

    // How far the face has sunk (canvas units): 0 at rest, the press offset when fully pressed.
    float GetSink() const { return sink; }

    // Called by UIFactory::Button once the objects exist.
    // `labelSize` is the label's size before any fitting; `iconAbove` when the icon stands over it.
    void Bind(engine::Button& button, engine::Image& shade, engine::Image& face, engine::Image& icon,
              engine::Text& label, ButtonStyle buttonStyle, float labelSize, bool iconAbove);
    void BindFocusRing(engine::Image& ring);
    // The selection ring is up (the button is the highlighted selection).
    bool IsFocusShown() const;
    // Keeps the click listener UIFactory::Button wired, for as long as the button lives.
    void KeepClickListener(engine::Subscription listener) { clickListener = std::move(listener); }
    // Applies the current state's look at once, without easing (after changing it from code).
    void Refresh();

    void OnEnable() override;   // a button shown again starts at rest, not mid-press
    void LateUpdate() override;

private:
    enum class Look { Normal, Pressed, Disabled };
    Look CurrentLook() const;
    void ApplyColours(Look look);
    void ApplySink();
    void FitLabel();
    void ApplyFocus();

    engine::Handle<engine::Button> button;
    engine::Handle<engine::Image> shade;
    engine::Handle<engine::Image> face;
    engine::Handle<engine::Image> icon;
    engine::Handle<engine::Text> label;
    engine::Handle<engine::Image> focusRing;
    ButtonStyle style = ButtonStyle::Primary;
    float labelFontSize = 0.0f;
    bool stacked = false;
    Look shown = Look::Normal;
    bool coloured = false;
    float sink = 0.0f;
    std::string fittedText;  // the label, face width and canvas scale the font size was fitted to
    float fittedWidth = -1.0f;
    float fittedScale = -1.0f;
    engine::Subscription clickListener;
};

}  // namespace kuvo
