/*
 * Sends pointer clicks through Press, so the same check guards onClick for every caller.
 */
#include "engine/ui/Button.h"

#include "engine/core/GameObject.h"

namespace engine {

void Button::Press() {
    if (!IsActiveAndEnabled() || !IsInteractable()) return;
    onClick.Invoke();
}

void Button::OnPointerClick(PointerEventData& /*e*/) { Press(); }

}  // namespace engine
