/*
 * Keeps the edited text as code points with a caret index into them, and derives the UTF-8 text,
 * the label and the caret mark from those. Typed text and the setters both pass through Insert,
 * which filters and cuts, and then Changed rebuilds the derived parts; the erase keys edit the
 * code points directly and finish in Changed too. Activating and deactivating switch the focus,
 * and key and text events are ignored without it. An edit ends with onEndEdit, followed by
 * onSubmit when Return ended it.
 */
#include "engine/ui/InputField.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/core/Utf8.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

namespace engine {
namespace {

// Typed or pasted text as code points; malformed bytes are dropped.
std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    for (size_t i = 0; i < s.size();) {
        uint32_t cp = 0;
        // The loop has no step of its own: TryDecodeUtf8 moves i on, and must do so for malformed
        // bytes as well or the loop would not end.
        if (TryDecodeUtf8(s, i, cp)) out += static_cast<char32_t>(cp);
    }
    return out;
}

std::string EncodeUtf8(std::u32string_view s) {
    std::string out;
    for (const char32_t cp : s) AppendUtf8(out, static_cast<uint32_t>(cp));
    return out;
}

bool IsDigit(char32_t c) { return c >= U'0' && c <= U'9'; }
bool IsAsciiLetter(char32_t c) { return (c >= U'a' && c <= U'z') || (c >= U'A' && c <= U'Z'); }

// Without SDL's video subsystem the field still takes focus and edits; only the SDL text input
// calls are left out.
bool TextInputAvailable() { return SDL_WasInit(SDL_INIT_VIDEO) != 0; }

}  // namespace

bool InputField::IsValidCharacter(ContentType type, std::u32string_view current, int position, char32_t c) {
    if (c < 0x20 || c == 0x7F) return false;   // control characters, newlines included: one line only
    const bool atStart = position == 0;
    switch (type) {
    case ContentType::Standard:
    case ContentType::Password: return true;
    case ContentType::Pin: return IsDigit(c);
    case ContentType::IntegerNumber:
        // No digit may go in front of a minus sign: a 3 at position 0 of "-5" would make "3-5".
        if (IsDigit(c)) return !(atStart && !current.empty() && current[0] == U'-');
        return c == U'-' && atStart && current.find(U'-') == std::u32string_view::npos;
    case ContentType::DecimalNumber:
        if (IsDigit(c)) return !(atStart && !current.empty() && current[0] == U'-');
        if (c == U'-') return atStart && current.find(U'-') == std::u32string_view::npos;
        return c == U'.' && current.find(U'.') == std::u32string_view::npos;
    case ContentType::Alphanumeric: return IsDigit(c) || IsAsciiLetter(c);
    case ContentType::EmailAddress: {
        if (IsDigit(c) || IsAsciiLetter(c)) return true;
        if (c == U'@') return current.find(U'@') == std::u32string_view::npos;
        if (c == U'.') {
            // No two dots in a row, nor a dot first.
            const char32_t before = position > 0 ? current[static_cast<size_t>(position - 1)] : U'\0';
            const char32_t after = static_cast<size_t>(position) < current.size() ? current[static_cast<size_t>(position)] : U'\0';
            // In "a.b" a dot is refused at position 1 (one follows) and at position 2 (one
            // precedes).
            return position > 0 && before != U'.' && after != U'.';
        }
        return std::u32string_view(U"!#$%&'*+-/=?^_`{|}~").find(c) != std::u32string_view::npos;
    }
    }
    return false;
}

void InputField::SetText(std::string_view value) {
    const std::string before = text;
    SetTextWithoutNotify(value);
    // Compares the filtered results, not the argument: setting "12a" on a Pin field that holds
    // "12" raises nothing.
    if (text != before) onValueChanged.Invoke(text);
}

void InputField::SetTextWithoutNotify(std::string_view value) {
    codepoints.clear();
    caret = 0;
    // Inserting into the emptied field runs the filter on the text as it grows, and leaves the
    // caret at the end.
    Insert(DecodeUtf8(value));
    Changed(false);
}

void InputField::SetCaretPosition(int position) {
    caret = std::clamp(position, 0, static_cast<int>(codepoints.size()));
}

// Checks a character against the text including those this call has already put in, so "1.2.3"
// pasted into an empty DecimalNumber field becomes "1.23". Refused characters are skipped, while
// reaching the limit stops the loop. Returns whether anything went in.
bool InputField::Insert(std::u32string_view characters) {
    bool any = false;
    for (const char32_t c : characters) {
        if (characterLimit > 0 && static_cast<int>(codepoints.size()) >= characterLimit) break;
        if (!IsValidCharacter(contentType, codepoints, caret, c)) continue;
        codepoints.insert(codepoints.begin() + caret, c);
        ++caret;
        any = true;
    }
    return any;
}

void InputField::Changed(bool notify) {
    text = EncodeUtf8(codepoints);
    // The label is refreshed before the event, so listeners see text and label in agreement.
    RefreshLabel();
    if (notify) onValueChanged.Invoke(text);
}

void InputField::ActivateInputField() {
    // A click and a selection may both arrive for one press; the second finds the field focused
    // and does nothing.
    if (focused || !IsInteractable()) return;
    focused = true;
    caret = static_cast<int>(codepoints.size());
    if (TextInputAvailable()) SDL_StartTextInput();
    RefreshLabel();
}

void InputField::DeactivateInputField() {
    if (!focused) return;
    // Cleared before the event is raised, so a listener that deactivates or disables the field
    // returns at the check above and onEndEdit is not raised twice.
    focused = false;
    if (TextInputAvailable()) SDL_StopTextInput();
    RefreshLabel();
    onEndEdit.Invoke(text);
}

void InputField::OnPointerClick(PointerEventData& /*e*/) { ActivateInputField(); }

void InputField::OnTextInput(std::string_view utf8) {
    if (!focused) return;
    if (Insert(DecodeUtf8(utf8))) Changed(true);
}

void InputField::OnKeyDown(int key) {
    if (!focused) return;
    const int length = static_cast<int>(codepoints.size());
    switch (key) {
    case SDLK_BACKSPACE:
        if (caret > 0) {
            codepoints.erase(static_cast<size_t>(caret - 1), 1);
            --caret;
            Changed(true);
        }
        break;
    case SDLK_DELETE:
        if (caret < length) {
            codepoints.erase(static_cast<size_t>(caret), 1);
            Changed(true);
        }
        break;
    case SDLK_LEFT: caret = std::max(0, caret - 1); break;
    case SDLK_RIGHT: caret = std::min(length, caret + 1); break;
    case SDLK_HOME: caret = 0; break;
    case SDLK_END: caret = length; break;
    case SDLK_RETURN:
    case SDLK_KP_ENTER: {
        // Copied first because an onEndEdit listener may change or clear the text; onSubmit still
        // gets what stood there at Return.
        const std::string submitted = text;
        DeactivateInputField();
        onSubmit.Invoke(submitted);
        break;
    }
    // Escape keeps the typed text and raises onEndEdit, but not onSubmit.
    case SDLK_ESCAPE: DeactivateInputField(); break;
    default: break;
    }
    // Arrow, Home and End keys don't go through Changed, so the mark is moved here.
    PlaceCaret();
}

void InputField::RefreshLabel() {
    if (Text* label = textComponent.Resolve()) {
        // One star per code point keeps the label in step with the stars PlaceCaret measures.
        label->SetText(contentType == ContentType::Password ? std::string(codepoints.size(), '*') : Text::EscapeRichText(text));
    }
    if (Graphic* hint = placeholder.Resolve()) hint->SetEnabled(text.empty() && !focused);
    PlaceCaret();
}

void InputField::PlaceCaret() {
    Text* label = textComponent.Resolve();
    Image* mark = caretImage.Resolve();
    if (label == nullptr) return;
    // The mark is made on the first focus, as a child of the label so that its position is
    // relative to the text, and kept in caretImage for later edits. It takes no raycasts, so
    // presses on it reach what lies beneath.
    if (mark == nullptr && focused) {
        auto* labelRect = dynamic_cast<RectTransform*>(&label->GetTransform());
        if (labelRect == nullptr) return;
        GameObject& object = GetGameObject().GetScene().CreateUIObject("Caret", labelRect);
        mark = &object.AddComponent<Image>();
        mark->raycastTarget = false;
        mark->SetColor(label->GetColor());
        caretImage = Handle<Image>(mark);
    }
    if (mark == nullptr) return;
    mark->GetGameObject().SetActive(focused);
    if (!focused) return;
    auto* rect = dynamic_cast<RectTransform*>(&mark->GetTransform());
    const RectTransform* labelRect = dynamic_cast<const RectTransform*>(&label->GetTransform());
    if (rect == nullptr || labelRect == nullptr) return;
    // The caret stands after the text before it, at the label's left edge plus that width.
    const std::u32string before = contentType == ContentType::Password ? std::u32string(static_cast<size_t>(caret), U'*')
                                                                       : codepoints.substr(0, static_cast<size_t>(caret));
    TextRun run;
    run.Text = EncodeUtf8(before);
    run.Size = label->GetFontSize();
    TextSettings settings;
    settings.Wrap = false;
    const float width = before.empty() ? 0.0f : MeasureText(std::span<const TextRun>(&run, 1), settings).x;
    const float height = label->GetFontSize() * 1.2f;
    // Both anchors sit on the middle of the label's left edge, so the size delta is the mark's
    // real size and x is the distance from that edge.
    rect->SetAnchors({0.0f, 0.5f}, {0.0f, 0.5f});
    rect->SetPivot({0.0f, 0.5f});
    // A font size of 36 gives a mark 3 wide and 43.2 high; below 24 the width stays at 2.
    rect->SetSizeDelta({std::max(2.0f, label->GetFontSize() / 12.0f), height});
    rect->SetAnchoredPosition({width, 0.0f});
}

void InputField::LateUpdate() {
    Selectable::LateUpdate();
    if (!focused) return;
    // Blink twice a second.
    if (Image* mark = caretImage.Resolve()) {
        // Shown for the first half of a second and hidden for the other half: at 3.2 s the
        // remainder 0.2 shows it, at 3.7 s it is hidden. Unscaled time keeps it blinking while the
        // game is paused.
        const bool on = std::fmod(Time::UnscaledTimeSinceStart(), 1.0) < 0.5;
        mark->SetEnabled(on);
    }
}

void InputField::OnDisable() {
    Selectable::OnDisable();
    DeactivateInputField();
}

}  // namespace engine
