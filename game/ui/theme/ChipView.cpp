/*
 * Keeps a pill as wide as its amount needs. Bind supplies the parts and the fixed side room, and
 * SetText, Bind and LateUpdate all lead to FitWidth, which records the text width it used so that
 * LateUpdate refits only after a change.
 */
#include "game/ui/theme/ChipView.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/LayoutElement.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/ui/theme/Theme.h"
#include "game/ui/theme/ThemedButton.h"

#include <algorithm>
#include <cmath>

namespace kuvo {

namespace {
// GetText returns a reference, so the fallback must outlive the call.
const std::string NO_TEXT;
}

void ChipView::SetText(std::string text) {
    if (engine::Text* target = value.Resolve()) target->SetText(std::move(text));
    FitWidth();
}

void ChipView::FitWidth() {
    const engine::Text* text = value.Resolve();
    auto* rect = dynamic_cast<engine::RectTransform*>(&GetGameObject().GetTransform());
    if (text == nullptr || rect == nullptr) return;
    const ChipData& look = Theme::Get().Chip;
    fittedTextWidth = text->GetPreferredSize(0);
    // With a side room of 60, a text width of 70.3 and a minimum of 120, this gives ceil(130.3) =
    // 131. Shorter text narrows the pill again, down to the minimum.
    const float width = std::max(look.MinWidth, std::ceil(sideRoom + fittedTextWidth));
    rect->SetSizeWithCurrentAnchors(engine::RectTransform::Axis::Horizontal, width);
    // A parent layout group sizes by preferred width, so it must match the rectangle.
    if (auto* layout = GetGameObject().GetComponent<engine::LayoutElement>()) layout->SetPreferredWidth(width);
}

const std::string& ChipView::GetText() const {
    const engine::Text* target = value.Resolve();
    return target != nullptr ? target->GetText() : NO_TEXT;
}

void ChipView::LateUpdate() {
    const engine::Text* text = value.Resolve();
    if (text != nullptr && text->GetPreferredSize(0) != fittedTextWidth) FitWidth();
}

void ChipView::Bind(engine::Image& iconImage, engine::Text& valueText, ThemedButton* plusButton, float room) {
    icon = engine::Handle<engine::Image>(&iconImage);
    value = engine::Handle<engine::Text>(&valueText);
    plus = engine::Handle<ThemedButton>(plusButton);
    sideRoom = room;
    FitWidth();
}

}  // namespace kuvo
