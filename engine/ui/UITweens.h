#pragma once
// Tweens of canvas objects, through the tween engine's property plug-in. Fades of images,
// texts and canvas groups use Tweens::Fade (they all have GetAlpha/SetAlpha); scales use
// Tweens::Scale on the RectTransform. Each tween is bound to its target and ends with it.
#include "engine/render/Color.h"
#include "engine/tween/ValueTween.h"

#include <glm/glm.hpp>

namespace engine {

class RectTransform;
class Graphic;
class Image;
class ScrollRect;

namespace UITweens {

ValueTween<glm::vec2>& AnchorPos(RectTransform& target, glm::vec2 endPosition, float duration);
ValueTween<float>& AnchorPosX(RectTransform& target, float endX, float duration);
ValueTween<float>& AnchorPosY(RectTransform& target, float endY, float duration);
ValueTween<glm::vec2>& SizeDelta(RectTransform& target, glm::vec2 endSize, float duration);
ValueTween<glm::vec2>& AnchorMin(RectTransform& target, glm::vec2 endAnchor, float duration);
ValueTween<glm::vec2>& AnchorMax(RectTransform& target, glm::vec2 endAnchor, float duration);
ValueTween<glm::vec2>& Pivot(RectTransform& target, glm::vec2 endPivot, float duration);
ValueTween<Color>& ColorTo(Graphic& target, const Color& endColor, float duration);
ValueTween<float>& FillAmount(Image& target, float endAmount, float duration);
ValueTween<float>& VerticalNormalizedPosition(ScrollRect& target, float endPosition, float duration);
ValueTween<float>& HorizontalNormalizedPosition(ScrollRect& target, float endPosition, float duration);

}  // namespace UITweens
}  // namespace engine
