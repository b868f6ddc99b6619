#pragma once
// A value between minValue and maxValue shown by a fill rectangle (its right anchor follows
// the value) and an optional handle; the player can press or drag along it to set the value.
#include "engine/core/Object.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Selectable.h"
#include "engine/ui/UIEvent.h"

namespace engine {

class Slider final : public Selectable, public IDragHandler, public IInitializePotentialDragHandler {
public:
    enum class Direction { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

    Handle<RectTransform> fillRect;
    Handle<RectTransform> handleRect;
    Direction direction = Direction::LeftToRight;
    float minValue = 0.0f;
    float maxValue = 1.0f;
    bool wholeNumbers = false;
    UIEvent<float> onValueChanged;

    float GetValue() const { return value; }
    // Clamped to [minValue, maxValue] (rounded when wholeNumbers); NaN is ignored.
    void SetValue(float newValue);
    void SetValueWithoutNotify(float newValue);
    // 0 at minValue, 1 at maxValue; 0 when the range is empty.
    float GetNormalizedValue() const;
    void SetNormalizedValue(float normalized);

    void OnPointerDown(PointerEventData& e) override;
    void OnDrag(PointerEventData& e) override;
    void OnInitializePotentialDrag(PointerEventData& e) override { e.used = true; }
    void OnEnable() override;

private:
    void Set(float newValue, bool notify);
    void UpdateVisuals();
    void SetFromPointer(const PointerEventData& e);
    float value = 0.0f;
};

}  // namespace engine
