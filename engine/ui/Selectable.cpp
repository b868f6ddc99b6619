/*
 * Shows a control as normal, pressed or disabled by tinting its graphic or swapping its sprite.
 * Pointer events, enabling and setters change the inputs and call ApplyLook, which derives the
 * state and touches the graphic only when the state or the target changed. LateUpdate compares the
 * state with the one shown, which catches changes that come from outside, such as a CanvasGroup.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/GameObject.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"

namespace engine {

void Selectable::Awake() {
    if (!targetAssigned) targetGraphic = Handle<Graphic>(GetGameObject().GetComponent<Graphic>());
}

void Selectable::SetTargetGraphic(Graphic* graphic) {
    targetGraphic = Handle<Graphic>(graphic);
    // Set even for a null graphic, which stops the search on the control's own object.
    targetAssigned = true;
    // The remembered sprite belonged to the previous graphic.
    normalSprite.reset();
    lookApplied = false;
    ApplyLook();
}

void Selectable::SetInteractable(bool value) {
    interactable = value;
    // Otherwise the control would look pressed when made interactable again.
    if (!value) pressed = false;
    ApplyLook();
}

bool Selectable::IsInteractable() const {
    return interactable && CanvasGroup::Combined(GetGameObject()).Interactable;
}

Selectable::SelectionState Selectable::GetSelectionState() const {
    // Disabled wins over a press that is still held.
    if (!IsInteractable()) return SelectionState::Disabled;
    return pressed ? SelectionState::Pressed : SelectionState::Normal;
}

void Selectable::OnPointerDown(PointerEventData& /*e*/) {
    if (!IsInteractable()) return;
    pressed = true;
    ApplyLook();
}

void Selectable::OnPointerUp(PointerEventData& /*e*/) {
    // Not guarded by IsInteractable, so a press ends even if the control was disabled meanwhile.
    pressed = false;
    ApplyLook();
}

void Selectable::OnEnable() { ApplyLook(); }

void Selectable::OnDisable() {
    pressed = false;
    ApplyLook();
}

void Selectable::LateUpdate() {
    if (GetSelectionState() != shown) ApplyLook();
}

void Selectable::ApplyLook() {
    const SelectionState state = GetSelectionState();
    // Without a target set, the control tints the graphic on its own object (added before or after it).
    if (!targetAssigned && targetGraphic == nullptr) {
        targetGraphic = Handle<Graphic>(GetGameObject().GetComponent<Graphic>());
        lookApplied = false;
    }
    Graphic* graphic = targetGraphic.Resolve();
    if (graphic == nullptr || (lookApplied && state == shown)) {
        shown = state;
        return;
    }
    shown = state;
    lookApplied = true;
    if (transition == Transition::ColorTint) {
        const Color& tint = state == SelectionState::Disabled  ? colors.disabledColor
                            : state == SelectionState::Pressed ? colors.pressedColor
                                                               : colors.normalColor;
        Color applied = tint * colors.colorMultiplier;
        // Alpha comes from the tint alone, so the multiplier changes brightness and not opacity.
        applied.a = tint.a;
        graphic->SetStateTint(applied);
    } else if (transition == Transition::SpriteSwap) {
        auto* image = dynamic_cast<Image*>(graphic);
        if (image == nullptr) return;
        // Must be saved before the first swap, while the image still holds its own sprite.
        if (!normalSprite) normalSprite = image->GetSprite();
        const std::optional<Sprite>& swap = state == SelectionState::Disabled ? disabledSprite
                                            : state == SelectionState::Pressed ? pressedSprite
                                                                               : normalSprite;
        // A state without a sprite of its own falls back to the normal one.
        image->SetSprite(swap ? *swap : *normalSprite);
    }
}

}  // namespace engine
