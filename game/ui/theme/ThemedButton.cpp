/*
 * Turns the engine button's state into colours, a sunken face, a fitted label and a focus ring.
 * LateUpdate polls that state: it recolours when the look changes, moves the sink a step towards
 * its target, then refits the label and updates the ring. Bind has to come first, because the
 * steps work through the handles it fills and skip the parts that don't resolve. Setters that
 * change the look go through Refresh, which jumps to the end state. The label fit is cached by
 * text, face width and scale, and a fitted width of -1 forces it to run again.
 */
#include "game/ui/theme/ThemedButton.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace kuvo {

namespace {

constexpr float MIN_LABEL_SIZE = 12.0f;  // canvas units; smaller can't be read on a phone
// GetLabel returns a reference, so the case without a label needs a string that outlives the call.
const std::string NO_LABEL;

}  // namespace

engine::Button* ThemedButton::FindButton() const { return button.Resolve(); }
engine::Text* ThemedButton::FindLabel() const { return label.Resolve(); }
engine::Image* ThemedButton::FindIcon() const { return icon.Resolve(); }
engine::Image* ThemedButton::FindFace() const { return face.Resolve(); }

void ThemedButton::Bind(engine::Button& target, engine::Image& shadeImage, engine::Image& faceImage,
                        engine::Image& iconImage, engine::Text& labelText, ButtonStyle buttonStyle, float labelSize,
                        bool iconAbove) {
    button = engine::Handle<engine::Button>(&target);
    shade = engine::Handle<engine::Image>(&shadeImage);
    face = engine::Handle<engine::Image>(&faceImage);
    icon = engine::Handle<engine::Image>(&iconImage);
    label = engine::Handle<engine::Text>(&labelText);
    style = buttonStyle;
    labelFontSize = labelSize;
    stacked = iconAbove;
    Refresh();
}

void ThemedButton::BindFocusRing(engine::Image& ring) { focusRing = engine::Handle<engine::Image>(&ring); }

bool ThemedButton::IsFocusShown() const {
    const engine::Image* ring = focusRing.Resolve();
    return ring != nullptr && ring->GetGameObject().IsActiveSelf();
}

// The ring breathes a little (real time, so it shows in a paused game too), so the eye finds it.
void ThemedButton::ApplyFocus() {
    engine::Image* ring = focusRing.Resolve();
    if (ring == nullptr) return;
    const bool shown = engine::EventSystem::IsHighlighted(GetGameObject());
    // Compared first, so the object is switched only when the highlight changes and not on each
    // frame.
    if (ring->GetGameObject().IsActiveSelf() != shown) ring->GetGameObject().SetActive(shown);
    if (!shown) return;
    // The pulse runs from 0 to 1 at 6 radians a second, about one breath a second, which moves the
    // ring between 70 % and 100 % of the theme's alpha.
    const float pulse = 0.5f + 0.5f * std::sin(static_cast<float>(engine::Time::UnscaledTimeSinceStart()) * 6.0f);
    engine::Color colour = Theme::Get().Palette.Focus;
    colour.a *= 0.7f + 0.3f * pulse;
    ring->SetColor(colour);
}

const std::string& ThemedButton::GetLabel() const {
    const engine::Text* text = label.Resolve();
    return text != nullptr ? text->GetText() : NO_LABEL;
}

void ThemedButton::SetLabel(std::string text) {
    engine::Text* target = label.Resolve();
    if (target == nullptr) return;
    // An empty label's object is switched off, so a later text has to switch it on again here.
    target->GetGameObject().SetActive(!text.empty());
    target->SetText(std::move(text));
    FitLabel();
}

void ThemedButton::SetIcon(std::string_view emoji) {
    engine::Image* target = icon.Resolve();
    if (target == nullptr) return;
    target->SetEmoji(emoji);
    target->GetGameObject().SetActive(!emoji.empty());
    // Showing or hiding the icon changes the label's room but none of the three values FitLabel
    // compares, so the cached width is voided.
    fittedWidth = -1.0f;
    FitLabel();
}

void ThemedButton::SetStyle(ButtonStyle value) {
    style = value;
    // A stacked button keeps the label size it was bound with; others take the new style's size as
    // the one to shrink from.
    if (!stacked) labelFontSize = Theme::Get().GetButton(style).FontSize;
    Refresh();
}

void ThemedButton::SetInteractable(bool value) {
    if (engine::Button* target = button.Resolve()) target->SetInteractable(value);
    Refresh();
}

bool ThemedButton::IsInteractable() const {
    const engine::Button* target = button.Resolve();
    return target != nullptr && target->IsInteractable();
}

ThemedButton::Look ThemedButton::CurrentLook() const {
    const engine::Button* target = button.Resolve();
    if (target == nullptr) return Look::Normal;
    switch (target->GetSelectionState()) {
        case engine::Selectable::SelectionState::Disabled: return Look::Disabled;
        case engine::Selectable::SelectionState::Pressed: return Look::Pressed;
        // Other selection states, such as highlighted, share the normal look; the focus ring marks
        // the highlight instead.
        default: return Look::Normal;
    }
}

void ThemedButton::Refresh() {
    const Look look = CurrentLook();
    ApplyColours(look);
    // Set straight to the target, so the next LateUpdate finds nothing left to ease.
    sink = look == Look::Pressed ? Theme::Get().ButtonStates.PressedOffset : 0.0f;
    ApplySink();
    // A new style can bring other padding or icon sizes, which the cached fit doesn't know about.
    fittedWidth = -1.0f;
    FitLabel();
}

void ThemedButton::OnEnable() {
    // Before Bind there is no look to apply, and Bind refreshes by itself.
    if (button.Resolve() != nullptr) Refresh();
}

void ThemedButton::LateUpdate() {
    const Look look = CurrentLook();
    if (!coloured || look != shown) ApplyColours(look);
    const ThemeData& theme = Theme::Get();
    const float target = look == Look::Pressed ? theme.ButtonStates.PressedOffset : 0.0f;
    if (sink != target) {
        const float seconds = theme.Animation.ButtonPress;
        // Linear steps that cover the whole offset in ButtonPress seconds: an offset of 6 over 0.1
        // s moves 1.2 units in a 0.02 s frame. A time of zero or less moves the full offset at
        // once.
        const float step = seconds > 0.0f
                               ? theme.ButtonStates.PressedOffset * engine::Time::UnscaledDeltaTime() / seconds
                               : theme.ButtonStates.PressedOffset;
        // The min and max stop exactly on the target, so the inequality test above ends the
        // easing.
        sink = sink < target ? std::min(target, sink + step) : std::max(target, sink - step);
        ApplySink();
    }
    FitLabel();
    ApplyFocus();
}

void ThemedButton::ApplyColours(Look look) {
    const ThemeData& theme = Theme::Get();
    const ButtonStyleData& s = theme.GetButton(style);
    const ButtonStatesData& states = theme.ButtonStates;
    engine::Color fill = s.Fill;
    // The tint scales red, green and blue and keeps the fill's alpha.
    if (look == Look::Pressed) { fill = engine::Color(glm::vec3(fill) * states.PressedTint, fill.a); }
    const bool disabled = look == Look::Disabled;
    if (engine::Image* f = face.Resolve()) f->SetColor(disabled ? states.DisabledFill : fill);
    if (engine::Image* sh = shade.Resolve()) sh->SetColor(disabled ? states.DisabledShade : s.Shade);
    if (engine::Text* t = label.Resolve()) t->SetColor(disabled ? states.DisabledLabel : s.Label);
    // White leaves an emoji its own colours, so a disabled icon is shown by alpha alone.
    if (engine::Image* i = icon.Resolve()) i->SetColor({1.0f, 1.0f, 1.0f, disabled ? states.DisabledIconAlpha : 1.0f});
    shown = look;
    coloured = true;
}

void ThemedButton::ApplySink() {
    const float lip = Theme::Get().GetButton(style).LipHeight;
    if (engine::Image* sh = shade.Resolve()) sh->GetRectTransform()->SetOffsetMax({0.0f, -lip});
    engine::Image* f = face.Resolve();
    if (f == nullptr) return;
    engine::RectTransform* rect = f->GetRectTransform();
    // Both edges move by the same sink, so the face keeps its height: with a lip of 8 and a sink
    // of 6 its bottom is 2 above the button's edge and its top 6 below the upper one.
    rect->SetOffsetMin({0.0f, lip - sink});
    rect->SetOffsetMax({0.0f, -sink});
}

// The label keeps the style's size unless it is wider than the face leaves room for; then it
// shrinks just enough (down to a readable floor, then onto two lines) instead of spilling over
// the button's edges.
void ThemedButton::FitLabel() {
    engine::Text* text = label.Resolve();
    engine::Image* f = face.Resolve();
    if (text == nullptr || f == nullptr) return;
    const float width = f->GetRectTransform()->GetRect().Width;
    const float scale = std::abs(f->GetRectTransform()->GetLossyScale().x);  // text measures at the drawn scale
    if (text->GetText() == fittedText && width == fittedWidth && scale == fittedScale) return;
    fittedText = text->GetText();
    fittedWidth = width;
    fittedScale = scale;
    const ThemeData& theme = Theme::Get();
    const ButtonStyleData& s = theme.GetButton(style);
    const engine::Image* i = icon.Resolve();
    const bool iconBeside = !stacked && i != nullptr && i->GetGameObject().IsActiveSelf();
    // PaddingX is taken off once because the content row is inset by half of it on each side.
    const float room = width - s.PaddingX - (iconBeside ? s.IconSize + theme.Spacing.SmallGap : 0.0f);
    // Starts again from the full size on one line, so a shorter label or a wider face gets its
    // size back.
    text->SetFontSize(labelFontSize);
    text->SetWrap(false);
    const float needed = text->GetPreferredSize(0) * 1.05f;  // hinting at other scales runs a little wider
    // Without room there is nothing to fit to; the full size stays until the width, text or scale
    // changes.
    if (!(needed > room) || room <= 0.0f) return;
    // Width grows with font size: size 40 needing 250 in a room of 200 gives 32.
    const float oneLine = labelFontSize * room / needed;
    if (oneLine >= MIN_LABEL_SIZE) {
        text->SetFontSize(oneLine);
        return;
    }
    // Too long for one readable line: two lines at the size that fills them.
    text->SetWrap(true);
    // Two lines have room for about twice the one-line size, less a tenth: a one-line size of 10
    // becomes 18.
    text->SetFontSize(std::clamp(oneLine * 2.0f * 0.9f, MIN_LABEL_SIZE, labelFontSize));
}

}  // namespace kuvo
