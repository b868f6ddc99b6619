#pragma once
// Making tweens. Every helper registers the tween with the TweenManager and returns it for
// chaining, e.g.
//   Tweens::Scale(transform, 1.2f, 0.15f).SetEase(Ease::OutBack).OnComplete([h] { ... });
// Helpers that take an object bind the tween to it: the tween ends quietly once the object is
// destroyed, and TweenManager::KillByTarget(object) finds it.
//
// Anything with GetAlpha/SetAlpha fades with Fade; other properties of new kinds of targets
// (anchored positions, anchors, ...) plug in through ToProperty:
//   Tweens::ToProperty(group, [](CanvasGroup& g) { return g.GetAlpha(); },
//                      [](CanvasGroup& g, const float& a) { g.SetAlpha(a); }, 0.0f, 0.3f);
#include "engine/core/Object.h"
#include "engine/tween/IAlphaTarget.h"
#include "engine/tween/PathTween.h"
#include "engine/tween/Sequence.h"
#include "engine/tween/TweenManager.h"
#include "engine/tween/ValueTween.h"

#include <glm/glm.hpp>

#include <concepts>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Transform;

// Anything whose opacity a fade can drive.
template <typename T>
concept AlphaTarget = requires(T& target, float alpha) {
    { target.GetAlpha() } -> std::convertible_to<float>;
    target.SetAlpha(alpha);
};

namespace Tweens {

// A value through a getter and setter, bound to no object. Capture handles, not raw pointers.
template <typename V>
ValueTween<V>& To(std::function<V()> getter, std::function<void(const V&)> setter, V endValue, float duration) {
    return TweenManager::Add(std::make_unique<ValueTween<V>>(std::move(getter), std::move(setter), endValue, duration));
}

// A value from `from` to `to`, handed to `onValue` each step (no object behind it).
template <typename V>
ValueTween<V>& Value(V from, V to, float duration, std::function<void(const V&)> onValue) {
    auto& tween = TweenManager::Add(std::make_unique<ValueTween<V>>(nullptr, std::move(onValue), to, duration));
    tween.From(from);
    return tween;
}

ValueTween<float>& Float(float from, float to, float duration, std::function<void(float)> onValue);

// A property of a live object: `get(T&)` and `set(T&, const V&)` receive the object itself.
template <typename T, typename V, typename Get, typename Set>
    requires std::derived_from<T, Object>
ValueTween<V>& ToProperty(T& target, Get get, Set set, V endValue, float duration) {
    Handle<T> handle(&target);
    auto getter = [handle, get]() -> V {
        if (T* live = handle.Resolve()) return get(*live);
        return V{};
    };
    auto setter = [handle, set](const V& value) {
        if (T* live = handle.Resolve()) set(*live, value);
    };
    auto& tween = To<V>(std::move(getter), std::move(setter), endValue, duration);
    tween.SetTarget(target);
    return tween;
}

// Transforms: local scale, world position, local position.
ValueTween<glm::vec3>& Scale(Transform& target, const glm::vec3& endScale, float duration);
ValueTween<glm::vec3>& Scale(Transform& target, float endUniformScale, float duration);
ValueTween<glm::vec3>& Move(Transform& target, const glm::vec3& endPosition, float duration);
ValueTween<glm::vec3>& LocalMove(Transform& target, const glm::vec3& endPosition, float duration);

// World position along a Catmull-Rom curve through `waypoints` (from the position at the start).
PathTween& Path(Transform& target, std::vector<glm::vec3> waypoints, float duration, int samplesPerSegment = 10);

// Opacity of any object with GetAlpha/SetAlpha (sprite renderers, canvas groups, IAlphaTarget).
template <typename T>
    requires std::derived_from<T, Object> && AlphaTarget<T>
ValueTween<float>& Fade(T& target, float endAlpha, float duration) {
    return ToProperty(target, [](T& t) { return t.GetAlpha(); },
                      [](T& t, const float& a) { t.SetAlpha(a); }, endAlpha, duration);
}

// An empty tween that calls `fn` after `delay` seconds.
Tween& DelayedCall(float delay, std::function<void()> fn);

Sequence& NewSequence();

inline int Kill(const Object& target, bool complete = false) { return TweenManager::KillByTarget(target, complete); }
inline int KillAll(bool complete = false) { return TweenManager::KillAll(complete); }

}  // namespace Tweens
}  // namespace engine
