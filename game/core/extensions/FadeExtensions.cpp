/*
 * Sets the alpha of colours, UI elements and sprites, at once or through a tween. Images and texts
 * go through the colour overload, which swaps the alpha in a copy that is then written back. The
 * two hierarchy functions share one recursive walk and touch sprite renderers only.
 */
#include "game/core/extensions/FadeExtensions.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

#include <vector>

namespace kuvo::FadeExtensions {

namespace {

template <typename Visit> void ForEachInHierarchy(engine::GameObject& object, const Visit& visit) {
    // Runs before the child list is read, so children the visit adds or removes here count for the
    // walk.
    visit(object);
    // Copy: a visit must not be able to break the walk by reparenting.
    const std::vector<engine::Transform*> children = object.GetTransform().GetChildren();
    for (engine::Transform* child : children) ForEachInHierarchy(child->GetGameObject(), visit);
}

}  // namespace

glm::vec4 Fade(const glm::vec4& color, float alpha) { return {color.r, color.g, color.b, alpha}; }

void Fade(engine::CanvasGroup& group, float alpha) { group.SetAlpha(alpha); }

void Fade(engine::Image& image, float alpha) { image.SetColor(Fade(image.GetColor(), alpha)); }

void Fade(engine::Text& label, float alpha) { label.SetColor(Fade(label.GetColor(), alpha)); }

void Fade(engine::SpriteRenderer& renderer, float alpha) { renderer.SetAlpha(alpha); }

void FadeAll(engine::GameObject& object, float alpha) {
    ForEachInHierarchy(object, [alpha](engine::GameObject& o) {
        if (auto* renderer = o.GetComponent<engine::SpriteRenderer>()) renderer->SetAlpha(alpha);
    });
}

void DOFade(engine::GameObject& object, float alpha, float duration, float delay) {
    ForEachInHierarchy(object, [=](engine::GameObject& o) {
        auto* renderer = o.GetComponent<engine::SpriteRenderer>();
        // Ends the visit of this object only; its children are still walked.
        if (renderer == nullptr) return;
        // Must precede the new tween, which it would otherwise kill too. It acts at once, not
        // after the delay.
        engine::TweenManager::KillByTarget(*renderer, false);
        engine::Tweens::Fade(*renderer, alpha, duration).SetDelay(delay);
    });
}

}  // namespace kuvo::FadeExtensions
