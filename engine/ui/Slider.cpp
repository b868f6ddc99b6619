/*
 * Keeps a clamped value in step with the anchors of a fill and a handle, and lets the pointer set
 * it. Presses and drags become a fraction along the track, which SetNormalizedValue maps to the
 * range. Public setters and the pointer all end in Set, which stores the value, moves the visuals
 * and then raises the event.
 */
#include "engine/ui/Slider.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Slider::SetValue(float newValue) { Set(newValue, true); }

void Slider::SetValueWithoutNotify(float newValue) { Set(newValue, false); }

void Slider::Set(float newValue, bool notify) {
    // Clamping would let NaN through, and NaN differs from everything, so each such call would
    // count as a change.
    if (std::isnan(newValue)) return;
    // Ordered here because std::clamp needs lo <= hi, while minValue may be the larger one.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    float clamped = std::clamp(newValue, lo, hi);
    if (wholeNumbers) clamped = std::nearbyint(clamped);   // half to even
    const bool changed = clamped != value;
    value = clamped;
    // Runs even when the value is the same, so limits or a direction changed through the public
    // fields show up. It comes before the event, so listeners find the visuals up to date.
    UpdateVisuals();
    if (changed && notify) onValueChanged.Invoke(value);
}

float Slider::GetNormalizedValue() const {
    // The sign is kept, so a reversed range works: from 10 to 0, the value 7.5 gives -2.5 / -10 =
    // 0.25.
    const float range = maxValue - minValue;
    if (!(std::abs(range) > 1e-9f)) return 0.0f;
    return std::clamp((value - minValue) / range, 0.0f, 1.0f);
}

void Slider::SetNormalizedValue(float normalized) {
    if (std::isnan(normalized)) return;
    SetValue(minValue + (maxValue - minValue) * std::clamp(normalized, 0.0f, 1.0f));
}

void Slider::UpdateVisuals() {
    const float t = GetNormalizedValue();
    const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const int axis = vertical ? 1 : 0;
    if (RectTransform* fill = fillRect.Resolve()) {
        glm::vec2 lo = fill->GetAnchorMin(), hi = fill->GetAnchorMax();
        // Only the anchors on the slider's axis move. At t = 0.25 the fill spans 0 to 0.25, or
        // 0.75 to 1 when reversed.
        lo[axis] = reversed ? 1.0f - t : 0.0f;
        hi[axis] = reversed ? 1.0f : t;
        fill->SetAnchors(lo, hi);
    }
    if (RectTransform* handle = handleRect.Resolve()) {
        glm::vec2 lo = handle->GetAnchorMin(), hi = handle->GetAnchorMax();
        lo[axis] = hi[axis] = reversed ? 1.0f - t : t;
        handle->SetAnchors(lo, hi);
    }
}

void Slider::SetFromPointer(const PointerEventData& e) {
    // The fill's parent is the track the value runs along; the slider itself without one.
    const RectTransform* track = nullptr;
    if (const RectTransform* fill = fillRect.Resolve()) track = fill->GetParentRect();
    if (track == nullptr) track = dynamic_cast<const RectTransform*>(&GetTransform());
    glm::vec2 local;
    // A pointer that can't be mapped onto the track leaves the value alone.
    if (track == nullptr || !RectTransform::ScreenPointToLocalPointInRectangle(*track, e.position, e.pressEventCamera, local)) return;
    const Rect area = track->GetRect();
    const bool vertical = direction == Direction::BottomToTop || direction == Direction::TopToBottom;
    const bool reversed = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    const float length = vertical ? area.Height : area.Width;
    if (!(length > 0.0f)) return;
    // On a track from -100 to 100, a local x of -50 gives 50 / 200 = 0.25, or 0.75 when reversed.
    // Positions past the ends are clamped by SetNormalizedValue.
    float t = ((vertical ? local.y - area.Y : local.x - area.X)) / length;
    if (reversed) t = 1.0f - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& e) {
    Selectable::OnPointerDown(e);
    if (IsInteractable()) SetFromPointer(e);
}

void Slider::OnDrag(PointerEventData& e) {
    if (IsInteractable()) SetFromPointer(e);
}

void Slider::OnEnable() {
    Selectable::OnEnable();
    // Brings the anchors in line with fields that were set directly before enabling.
    UpdateVisuals();
}

}  // namespace engine
