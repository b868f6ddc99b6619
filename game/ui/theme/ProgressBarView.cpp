/*
 * Converts progress into a fill amount, keeping the last fraction even while no image is bound.
 */
#include "game/ui/theme/ProgressBarView.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <algorithm>
#include <cmath>

namespace kuvo {

float ProgressBarView::Fraction(float current, float total) {
    // The negated test also catches a NaN total, and an infinite total is rejected because
    // infinity over infinity is NaN, which clamp would let through. Otherwise 3 of 5 gives 0.6 and
    // 7 of 5 gives 1.
    if (!(total > 0.0f) || std::isnan(current) || std::isinf(total)) return 0.0f;
    return std::clamp(current / total, 0.0f, 1.0f);
}

void ProgressBarView::SetFraction(float value) {
    fraction = std::isnan(value) ? 0.0f : std::clamp(value, 0.0f, 1.0f);
    if (engine::Image* image = fill.Resolve()) image->SetFillAmount(fraction);
}

void ProgressBarView::SetLabel(std::string text) {
    engine::Text* target = label.Resolve();
    if (target == nullptr) return;
    // Emptiness is tested before the text is moved away.
    target->GetGameObject().SetActive(!text.empty());
    target->SetText(std::move(text));
}

void ProgressBarView::Bind(engine::Image& fillImage, engine::Text& labelText) {
    fill = engine::Handle<engine::Image>(&fillImage);
    label = engine::Handle<engine::Text>(&labelText);
    // Applies a fraction set before binding to the new image.
    SetFraction(fraction);
}

}  // namespace kuvo
