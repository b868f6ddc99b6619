/*
 * Queues a layout rebuild when a component that takes part in layout is enabled or disabled.
 */
#include "engine/ui/UIBehaviour.h"

#include "engine/ui/LayoutRebuilder.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void UIBehaviour::MarkLayoutDirty() {
    // An object without a RectTransform is skipped.
    if (auto* rect = dynamic_cast<RectTransform*>(&GetTransform())) LayoutRebuilder::MarkLayoutForRebuild(*rect);
}

bool UIBehaviour::AffectsLayout() {
    const UIKind kind = GetUIKind();
    // The last test catches other kinds that offer layout sizes.
    return kind == UIKind::LayoutGroup || kind == UIKind::ContentSizeFitter || AsLayoutElement() != nullptr;
}

void UIBehaviour::OnEnable() {
    if (AffectsLayout()) MarkLayoutDirty();
}

void UIBehaviour::OnDisable() {
    if (AffectsLayout()) MarkLayoutDirty();
}

}  // namespace engine
