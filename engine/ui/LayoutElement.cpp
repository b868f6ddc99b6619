/*
 * Works out the size a rectangle asks for on an axis by merging the answers of the enabled layout
 * providers on its object, with 0 when none has an opinion. The three size queries share Merge and
 * differ in the getter they pass. TakesPartInLayout is a separate check that layout groups use to
 * leave a child out.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>

namespace engine {
namespace {

template <typename Getter> float Merge(const RectTransform& rect, Getter get, float fallback) {
    float best = fallback;
    int bestPriority = -1000000;
    for (const auto& component : rect.GetGameObject().GetAllComponents()) {
        UIBehaviour* ui = AsUIBehaviour(component.get());
        const ILayoutElement* element = ui != nullptr ? ui->AsLayoutElement() : nullptr;
        if (element == nullptr || !component->IsEnabled()) continue;
        const float value = get(*element);
        if (!(value >= 0.0f)) continue;   // no opinion (or NaN)
        const int priority = element->GetLayoutPriority();
        // A LayoutElement at priority 1 asking for 50 beats an Image at 0 asking for 200, but left
        // at -1 it was skipped above and the Image's 200 counts.
        if (priority > bestPriority) {
            best = value;
            bestPriority = priority;
        } else if (priority == bestPriority) {
            best = std::max(best, value);
        }
    }
    return best;
}

}  // namespace

float LayoutUtility::GetMinSize(const RectTransform& rect, int axis) {
    return Merge(rect, [axis](const ILayoutElement& e) { return e.GetMinSize(axis); }, 0.0f);
}

float LayoutUtility::GetPreferredSize(const RectTransform& rect, int axis) {
    const float preferred = Merge(rect, [axis](const ILayoutElement& e) { return e.GetPreferredSize(axis); }, 0.0f);
    // A minimum of 100 with a preferred size of 60 gives 100.
    return std::max(GetMinSize(rect, axis), preferred);
}

float LayoutUtility::GetFlexibleSize(const RectTransform& rect, int axis) {
    return Merge(rect, [axis](const ILayoutElement& e) { return e.GetFlexibleSize(axis); }, 0.0f);
}

bool LayoutUtility::TakesPartInLayout(const RectTransform& rect) {
    for (const auto& component : rect.GetGameObject().GetAllComponents()) {
        UIBehaviour* ui = AsUIBehaviour(component.get());
        if (ui == nullptr || ui->GetUIKind() != UIKind::LayoutElement || !ui->IsEnabled()) continue;
        // The kind check above is what makes this static_cast valid.
        if (static_cast<const LayoutElement*>(ui)->GetIgnoreLayout()) return false;
    }
    return true;
}

}  // namespace engine
