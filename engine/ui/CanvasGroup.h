#pragma once
// Fades and gates a whole subtree: alpha multiplies every graphic below; interactable off
// disables the selectables below; blocksRaycasts off lets pointer events through the graphics
// below. Groups nest (multiplying alpha, and-ing the flags) unless ignoreParentGroups is set.
#include "engine/ui/UIBehaviour.h"

namespace engine {

class CanvasGroup final : public UIBehaviour {
public:
    UIKind GetUIKind() const override { return UIKind::CanvasGroup; }
    float GetAlpha() const { return alpha; }
    void SetAlpha(float value);   // clamped to [0, 1]
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;

    struct Effect {
        float Alpha = 1.0f;
        bool Interactable = true;
        bool BlocksRaycasts = true;
    };
    // The combined effect of the groups on this object and its parents (disabled groups skipped).
    static Effect Combined(const GameObject& object);

private:
    float alpha = 1.0f;
};

}  // namespace engine
