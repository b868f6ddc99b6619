#pragma once
// Base of the controls a player presses (buttons, toggles, dropdowns, input fields): an
// interactable flag (also switched off by canvas groups above), and a target graphic tinted
// by the control's look: normal, pressed or disabled colour, or swapped sprites.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Color.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEvents.h"

#include <optional>

namespace engine {

class Graphic;

struct ColorBlock {
    Color normalColor = Colors::WHITE;
    Color pressedColor{0.784f, 0.784f, 0.784f, 1.0f};
    Color disabledColor{0.784f, 0.784f, 0.784f, 0.5f};
    float colorMultiplier = 1.0f;
};

class Selectable : public Component, public IPointerDownHandler, public IPointerUpHandler, public ISelectHandler {
public:
    enum class Transition { None, ColorTint, SpriteSwap };
    enum class SelectionState { Normal, Pressed, Disabled };

    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    std::optional<Sprite> pressedSprite;    // SpriteSwap
    std::optional<Sprite> disabledSprite;   // SpriteSwap

    void SetTargetGraphic(Graphic* graphic);
    Graphic* FindTargetGraphic() const { return targetGraphic.Resolve(); }

    bool IsInteractableSelf() const { return interactable; }
    void SetInteractable(bool value);
    // Interactable itself and not switched off by a canvas group above.
    bool IsInteractable() const;
    bool IsPressed() const { return pressed; }
    SelectionState GetSelectionState() const;

    void OnPointerDown(PointerEventData& e) override;
    void OnPointerUp(PointerEventData& e) override;
    void OnSelect() override {}

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;   // follows interactable changes made by canvas groups

protected:
    // Applies the look of the current state to the target graphic.
    void ApplyLook();

private:
    Handle<Graphic> targetGraphic;
    std::optional<Sprite> normalSprite;
    bool interactable = true;
    bool pressed = false;
    SelectionState shown = SelectionState::Normal;
    bool lookApplied = false;
    bool targetAssigned = false;   // SetTargetGraphic was called (null included: no look at all)
};

}  // namespace engine
