#pragma once
// A one-line text entry. Pressing it focuses it (SDL text input starts); typed text goes in
// at the caret, filtered by the content type (digits only for a code, the characters of an
// e-mail address, ...) and cut at characterLimit (code points; 0 = none). Return or a press
// elsewhere ends the edit (onEndEdit). Password fields show '*'. The label shows the text
// literally (no rich-text tags); the placeholder shows while it is empty.
#include "engine/core/Object.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/Text.h"
#include "engine/ui/UIEvent.h"

#include <string>
#include <string_view>

namespace engine {

class Image;

class InputField final : public Selectable, public IPointerClickHandler, public IKeyboardHandler, public IDeselectHandler {
public:
    enum class ContentType { Standard, IntegerNumber, DecimalNumber, Alphanumeric, EmailAddress, Password, Pin };

    ContentType contentType = ContentType::Standard;
    int characterLimit = 0;
    Handle<Text> textComponent;
    Handle<Graphic> placeholder;
    UIEvent<const std::string&> onValueChanged;
    UIEvent<const std::string&> onEndEdit;
    UIEvent<const std::string&> onSubmit;   // ended with Return

    const std::string& GetText() const { return text; }
    // Filtered and cut like typed text; raises onValueChanged when the text changes.
    void SetText(std::string_view value);
    void SetTextWithoutNotify(std::string_view value);

    bool IsFocused() const { return focused; }
    void ActivateInputField();
    void DeactivateInputField();
    // Caret position in code points from the start, [0, length].
    int GetCaretPosition() const { return caret; }
    void SetCaretPosition(int position);

    // Whether `character` may go in at code point `position` of `current`.
    static bool IsValidCharacter(ContentType type, std::u32string_view current, int position, char32_t character);

    void OnPointerClick(PointerEventData& e) override;
    void OnSelect() override { ActivateInputField(); }
    void OnDeselect() override { DeactivateInputField(); }
    void OnTextInput(std::string_view utf8) override;
    void OnKeyDown(int sdlKeycode) override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    bool Insert(std::u32string_view characters);
    void Changed(bool notify);
    void RefreshLabel();
    void PlaceCaret();

    std::string text;
    std::u32string codepoints;
    int caret = 0;
    bool focused = false;
    Handle<Image> caretImage;
};

}  // namespace engine
