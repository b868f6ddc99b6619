#pragma once
// A pressable control: onClick runs when a press is released over it while it is
// interactable, or when code calls Press() (the tutorial presses buttons for the player).
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler {
public:
    UIEvent<> onClick;

    // Clicks as a player would: nothing while it is not active or not interactable.
    void Press();
    void OnPointerClick(PointerEventData& e) override;
};

}  // namespace engine
