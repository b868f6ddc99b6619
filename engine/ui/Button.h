#pragma once
// A pressable control: onClick runs when a press is released over it while it is
// interactable, when code calls Press() (the tutorial presses buttons for the player), or when
// it is selected and the player submits (Enter, a controller's A).
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Button : public Selectable, public IPointerClickHandler, public ISubmitHandler {
public:
    UIEvent<> onClick;

    // Clicks as a player would: nothing while it is not active or not interactable.
    void Press();
    void OnPointerClick(PointerEventData& e) override;
    void OnSubmit() override { Press(); }
};

}  // namespace engine
