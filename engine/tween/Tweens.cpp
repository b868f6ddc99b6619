/*
 * Builds ready-made tweens and hands each one to the TweenManager, which owns it, while the caller
 * gets a reference for chaining. The scale and move helpers go through ToProperty, whose getter
 * and setter hold a handle instead of the object. Their end value is fixed at the call, but the
 * start value is read when the tween begins.
 */
#include "engine/tween/Tweens.h"

#include "engine/core/Transform.h"

namespace engine::Tweens {

ValueTween<float>& Float(float from, float to, float duration, std::function<void(float)> onValue) {
    std::function<void(const float&)> setter;
    // An empty onValue leaves the setter empty too, which Render checks for; wrapped in the lambda
    // it would look callable and throw at the first step.
    if (onValue) setter = [fn = std::move(onValue)](const float& v) { fn(v); };
    return Value<float>(from, to, duration, std::move(setter));
}

ValueTween<glm::vec3>& Scale(Transform& target, const glm::vec3& endScale, float duration) {
    return ToProperty(target, [](Transform& t) { return t.GetLocalScale(); },
                      [](Transform& t, const glm::vec3& v) { t.SetLocalScale(v); }, endScale, duration);
}

ValueTween<glm::vec3>& Scale(Transform& target, float endUniformScale, float duration) {
    return Scale(target, glm::vec3(endUniformScale), duration);
}

ValueTween<glm::vec3>& Move(Transform& target, const glm::vec3& endPosition, float duration) {
    return ToProperty(target, [](Transform& t) { return t.GetPosition(); },
                      [](Transform& t, const glm::vec3& v) { t.SetPosition(v); }, endPosition, duration);
}

ValueTween<glm::vec3>& LocalMove(Transform& target, const glm::vec3& endPosition, float duration) {
    return ToProperty(target, [](Transform& t) { return t.GetLocalPosition(); },
                      [](Transform& t, const glm::vec3& v) { t.SetLocalPosition(v); }, endPosition, duration);
}

PathTween& Path(Transform& target, std::vector<glm::vec3> waypoints, float duration, int samplesPerSegment) {
    return TweenManager::Add(std::make_unique<PathTween>(target, std::move(waypoints), duration, samplesPerSegment));
}

namespace {
// A tween with nothing to show: its timeline only carries callbacks.
class EmptyTween final : public Tween {
public:
    explicit EmptyTween(float seconds) : Tween(seconds) { ease = Ease::Linear; }
protected:
    void Render(float) override {}
};
}  // namespace

Tween& DelayedCall(float delay, std::function<void()> fn) {
    // With a duration of zero only the delay stands before OnComplete. No target is set, so
    // KillByTarget can't find this tween.
    auto& tween = TweenManager::Add(std::make_unique<EmptyTween>(0.0f));
    tween.SetDelay(delay);
    tween.OnComplete(std::move(fn));
    return tween;
}

Sequence& NewSequence() { return TweenManager::Add(std::make_unique<Sequence>()); }

}  // namespace engine::Tweens
