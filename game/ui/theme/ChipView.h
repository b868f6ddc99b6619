#pragma once
// A currency chip made by UIFactory::Chip: a pill with an emoji icon at its left end, the
// amount in large bold figures, and an optional round "+" button at its right end (to the
// shop, or an energy refill). The pill grows past the theme's MinWidth when the amount needs
// more room, so large amounts never run under the icon or the button.
//
// Objects: <name> (pill, this), <name>/Icon, <name>/Value, <name>/BtnPlus (when asked for).
#include "engine/core/Component.h"
#include "engine/core/Object.h"

#include <string>

namespace engine {
class Image;
class Text;
}  // namespace engine

namespace kuvo {

class ThemedButton;

class ChipView final : public engine::Component {
public:
    // Shows the amount and widens the pill to fit it.
    void SetText(std::string text);
    const std::string& GetText() const;

    engine::Image* FindIcon() const { return icon.Resolve(); }
    engine::Text* FindValue() const { return value.Resolve(); }
    // Null when the chip was made without a "+" button.
    ThemedButton* FindPlus() const { return plus.Resolve(); }

    // `sideRoom`: the pill's width that the icon and the button take, besides the amount.
    void Bind(engine::Image& iconImage, engine::Text& valueText, ThemedButton* plusButton, float sideRoom);

    // Widens again when the amount's drawn width changes without a new text (a new canvas scale).
    void LateUpdate() override;

private:
    void FitWidth();

    engine::Handle<engine::Image> icon;
    engine::Handle<engine::Text> value;
    engine::Handle<ThemedButton> plus;
    float sideRoom = 0.0f;
    float fittedTextWidth = -1.0f;
};

}  // namespace kuvo
