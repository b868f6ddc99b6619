/*
 * Builds tweens for the properties of canvas objects by giving Tweens::ToProperty a getter, a
 * setter, an end value and a duration. The lambdas capture nothing and receive the target as an
 * argument, so they hold no pointer of their own that could outlive it. Values go through the
 * target's public setters, so whatever a setter does besides storing also happens for a tweened
 * value.
 */
#include "engine/ui/UITweens.h"

#include "engine/tween/Tweens.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"

namespace engine::UITweens {

// Writes both axes at once; to move one axis and leave the other free, use AnchorPosX or
// AnchorPosY.
ValueTween<glm::vec2>& AnchorPos(RectTransform& target, glm::vec2 endPosition, float duration) {
    return Tweens::ToProperty(target, [](RectTransform& r) { return r.GetAnchoredPosition(); },
                              [](RectTransform& r, const glm::vec2& v) { r.SetAnchoredPosition(v); }, endPosition, duration);
}

// The setter reads y afresh on each write, so y can change while x is tweened. From (0, 5) towards
// x = 10 the last write is (10, 5), or (10, 8) if something has moved y to 8 by then.
ValueTween<float>& AnchorPosX(RectTransform& target, float endX, float duration) {
    return Tweens::ToProperty(target, [](RectTransform& r) { return r.GetAnchoredPosition().x; },
                              [](RectTransform& r, const float& x) { r.SetAnchoredPosition({x, r.GetAnchoredPosition().y}); },
                              endX, duration);
}

// Mirror of AnchorPosX: x is read afresh, so the two can run together on one target.
ValueTween<float>& AnchorPosY(RectTransform& target, float endY, float duration) {
    return Tweens::ToProperty(target, [](RectTransform& r) { return r.GetAnchoredPosition().y; },
                              [](RectTransform& r, const float& y) { r.SetAnchoredPosition({r.GetAnchoredPosition().x, y}); },
                              endY, duration);
}

// Both axes are written, even one that should stay put. To widen (200, 50) to 300, pass (300, 50);
// a change made to the height meanwhile is overwritten by the next write.
ValueTween<glm::vec2>& SizeDelta(RectTransform& target, glm::vec2 endSize, float duration) {
    return Tweens::ToProperty(target, [](RectTransform& r) { return r.GetSizeDelta(); },
                              [](RectTransform& r, const glm::vec2& v) { r.SetSizeDelta(v); }, endSize, duration);
}

// Moves this corner's anchor only; shifting the whole anchor rectangle takes an AnchorMax tween
// beside it.
ValueTween<glm::vec2>& AnchorMin(RectTransform& target, glm::vec2 endAnchor, float duration) {
    return Tweens::ToProperty(target, [](RectTransform& r) { return r.GetAnchorMin(); },
                              [](RectTransform& r, const glm::vec2& v) { r.SetAnchorMin(v); }, endAnchor, duration);
}

ValueTween<glm::vec2>& AnchorMax(RectTransform& target, glm::vec2 endAnchor, float duration) {
    return Tweens::ToProperty(target, [](RectTransform& r) { return r.GetAnchorMax(); },
                              [](RectTransform& r, const glm::vec2& v) { r.SetAnchorMax(v); }, endAnchor, duration);
}

ValueTween<glm::vec2>& Pivot(RectTransform& target, glm::vec2 endPivot, float duration) {
    return Tweens::ToProperty(target, [](RectTransform& r) { return r.GetPivot(); },
                              [](RectTransform& r, const glm::vec2& v) { r.SetPivot(v); }, endPivot, duration);
}

// Tweens the colour as one value, so a separate SetColor during the tween lasts only until its
// next write.
ValueTween<Color>& ColorTo(Graphic& target, const Color& endColor, float duration) {
    return Tweens::ToProperty(target, [](Graphic& g) { return g.GetColor(); },
                              [](Graphic& g, const Color& c) { g.SetColor(c); }, endColor, duration);
}

ValueTween<float>& FillAmount(Image& target, float endAmount, float duration) {
    return Tweens::ToProperty(target, [](Image& i) { return i.GetFillAmount(); },
                              [](Image& i, const float& v) { i.SetFillAmount(v); }, endAmount, duration);
}

// The end value is a normalized position, not a distance in content units.
ValueTween<float>& VerticalNormalizedPosition(ScrollRect& target, float endPosition, float duration) {
    return Tweens::ToProperty(target, [](ScrollRect& s) { return s.GetVerticalNormalizedPosition(); },
                              [](ScrollRect& s, const float& v) { s.SetVerticalNormalizedPosition(v); }, endPosition, duration);
}

ValueTween<float>& HorizontalNormalizedPosition(ScrollRect& target, float endPosition, float duration) {
    return Tweens::ToProperty(target, [](ScrollRect& s) { return s.GetHorizontalNormalizedPosition(); },
                              [](ScrollRect& s, const float& v) { s.SetHorizontalNormalizedPosition(v); }, endPosition, duration);
}

}  // namespace engine::UITweens
