#pragma once
// A scroll view: dragging moves the content inside the viewport; on release it keeps moving
// and slows down (inertia), and an elastic view springs back when pulled past the edge.
// Normalized positions are 0 at the left/bottom end and 1 at the right/top end; a content no
// larger than its viewport has nothing to scroll and reports 0 (never a division by zero).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Rect.h"
#include "engine/ui/PointerEvents.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UIEvent.h"

#include <glm/glm.hpp>

namespace engine {

class ScrollRect final : public Component,
                         public IInitializePotentialDragHandler,
                         public IBeginDragHandler,
                         public IDragHandler,
                         public IEndDragHandler,
                         public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Handle<RectTransform> content;
    Handle<RectTransform> viewport;   // this object's rectangle when unset
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;          // seconds to spring back, roughly
    bool inertia = true;
    float decelerationRate = 0.135f;  // velocity kept after one second, [0, 1]
    float scrollSensitivity = 1.0f;   // canvas units per wheel step
    UIEvent<glm::vec2> onValueChanged;

    glm::vec2 GetVelocity() const { return velocity; }
    void SetVelocity(glm::vec2 value) { velocity = value; }
    void StopMovement() { velocity = glm::vec2(0.0f); }
    bool IsDragging() const { return dragging; }

    glm::vec2 GetNormalizedPosition() const { return {GetHorizontalNormalizedPosition(), GetVerticalNormalizedPosition()}; }
    void SetNormalizedPosition(glm::vec2 value);
    float GetHorizontalNormalizedPosition() const { return GetNormalizedOnAxis(0); }
    void SetHorizontalNormalizedPosition(float value) { SetNormalizedOnAxis(value, 0); }
    float GetVerticalNormalizedPosition() const { return GetNormalizedOnAxis(1); }
    void SetVerticalNormalizedPosition(float value) { SetNormalizedOnAxis(value, 1); }

    void OnInitializePotentialDrag(PointerEventData& e) override;
    void OnBeginDrag(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnEndDrag(PointerEventData& e) override;
    void OnScroll(PointerEventData& e) override;
    void LateUpdate() override;
    void OnDisable() override;

private:
    RectTransform* FindViewRect() const;
    // Bounds in the viewport's local space.
    Rect ViewBounds() const;
    Rect ContentBounds() const;
    float GetNormalizedOnAxis(int axis) const;
    void SetNormalizedOnAxis(float value, int axis);
    // How far the content must move to come back inside the view after moving by delta.
    glm::vec2 CalculateOffset(glm::vec2 delta) const;
    void SetContentAnchoredPosition(glm::vec2 position);
    static float RubberDelta(float overStretching, float viewSize);

    glm::vec2 velocity{0.0f};
    bool dragging = false;
    glm::vec2 pointerStartLocal{0.0f};
    glm::vec2 contentStartPosition{0.0f};
    glm::vec2 previousPosition{0.0f};
    glm::vec2 lastReported{-1.0f};
    bool reportedOnce = false;
};

}  // namespace engine
