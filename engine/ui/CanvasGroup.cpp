/*
 * Folds the enabled groups from an object up to its root into one effect, worked out from the live
 * components at each call.
 */
#include "engine/ui/CanvasGroup.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

#include <algorithm>

namespace engine {

void CanvasGroup::SetAlpha(float value) {
    alpha = value > 0.0f ? std::min(value, 1.0f) : 0.0f;   // NaN becomes 0
}

CanvasGroup::Effect CanvasGroup::Combined(const GameObject& object) {
    Effect effect;
    for (const Transform* t = &object.GetTransform(); t != nullptr; t = t->GetParent()) {
        bool stop = false;
        for (const auto& component : t->GetGameObject().GetAllComponents()) {
            const UIBehaviour* ui = AsUIBehaviour(component.get());
            if (ui == nullptr || ui->GetUIKind() != UIKind::CanvasGroup || !ui->IsEnabled()) continue;
            const auto* group = static_cast<const CanvasGroup*>(ui);
            effect.Alpha *= group->alpha;
            effect.Interactable = effect.Interactable && group->interactable;
            effect.BlocksRaycasts = effect.BlocksRaycasts && group->blocksRaycasts;
            // The break waits until the whole component list is read, so a second group on the
            // same object still counts. With alpha 0.5 here and 0.4 on the parent the result is
            // 0.2, or 0.5 when this group ignores its parents.
            stop = stop || group->ignoreParentGroups;
        }
        if (stop) break;
    }
    return effect;
}

}  // namespace engine
