#pragma once
// Alpha setters that keep red, green and blue.
#include <glm/glm.hpp>

namespace engine {
class CanvasGroup;
class GameObject;
class Image;
class SpriteRenderer;
class Text;
}  // namespace engine

namespace kuvo::FadeExtensions {

glm::vec4 Fade(const glm::vec4& color, float alpha);   // the colour with its alpha replaced
void Fade(engine::CanvasGroup& group, float alpha);     // the group's alpha
void Fade(engine::Image& image, float alpha);           // the alpha of the image's colour
void Fade(engine::Text& label, float alpha);            // the alpha of the label's colour
void Fade(engine::SpriteRenderer& renderer, float alpha);
// Sets the alpha of the object's sprite renderer, if it has one, then of each child's,
// recursively (parent before children, children in order, inactive ones included).
void FadeAll(engine::GameObject& object, float alpha);
// For the object's sprite renderer, if any: kills the tweens running on it (without completing
// them) and tweens its alpha to `alpha` over `duration` seconds after `delay`; then the same for
// each child, recursively.
void DOFade(engine::GameObject& object, float alpha, float duration, float delay);

}  // namespace kuvo::FadeExtensions
