#include "game/core/extensions/FadeExtensions.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/Tweens.h"

namespace kuvo::FadeExtensions {

namespace {

engine::Component* FindRenderer(engine::GameObject& object, engine::IAlphaTarget*& target) {
    for (const auto& component : object.GetAllComponents()) {
        if (auto* alpha = dynamic_cast<engine::IAlphaTarget*>(component.get())) {
            target = alpha;
            return component.get();
        }
    }
    target = nullptr;
    return nullptr;
}

template <typename Visit> void ForEachInHierarchy(engine::GameObject& object, const Visit& visit) {
    visit(object);
    // Copy: a visit must not be able to break the walk by reparenting.
    const std::vector<engine::Transform*> children = object.GetTransform().GetChildren();
    for (engine::Transform* child : children) ForEachInHierarchy(child->GetGameObject(), visit);
}

}  // namespace

glm::vec4 Fade(const glm::vec4& color, float alpha) { return {color.r, color.g, color.b, alpha}; }

void Fade(engine::IAlphaTarget& target, float alpha) { target.SetAlpha(alpha); }

void FadeAll(engine::GameObject& object, float alpha) {
    ForEachInHierarchy(object, [alpha](engine::GameObject& o) {
        engine::IAlphaTarget* target = nullptr;
        if (FindRenderer(o, target) != nullptr) target->SetAlpha(alpha);
    });
}

void DOFade(engine::GameObject& object, float alpha, float duration, float delay) {
    ForEachInHierarchy(object, [=](engine::GameObject& o) {
        engine::IAlphaTarget* target = nullptr;
        engine::Component* renderer = FindRenderer(o, target);
        if (renderer == nullptr) return;
        engine::TweenManager::KillByTarget(*renderer, false);
        engine::Tweens::ToProperty(
            *renderer,
            [](engine::Component& c) { return dynamic_cast<engine::IAlphaTarget&>(c).GetAlpha(); },
            [](engine::Component& c, const float& a) { dynamic_cast<engine::IAlphaTarget&>(c).SetAlpha(a); },
            alpha, duration)
            .SetDelay(delay);
    });
}

}  // namespace kuvo::FadeExtensions
