#pragma once
// A tween of one value through a getter and a setter: float, glm vectors, or a colour
// (glm::vec4, alpha in w). The start value is read from the getter when the tween starts (after
// its delay) unless From() fixed it. The getter and setter are only called while the tween's
// target (if any) lives.
#include "engine/tween/Tween.h"

#include <functional>
#include <utility>

namespace engine {

template <typename V>
class ValueTween final : public Tween {
public:
    using Getter = std::function<V()>;
    using Setter = std::function<void(const V&)>;

    ValueTween(Getter getValue, Setter setValue, V endValue, float durationSeconds)
        : Tween(durationSeconds), getter(std::move(getValue)), setter(std::move(setValue)), to(endValue) {}

    // Starts from `start` instead of the value read when the tween starts.
    ValueTween& From(V start) { from = start; hasFrom = true; return *this; }

    const V& GetStartValue() const { return from; }
    const V& GetEndValue() const { return to; }
    // The value the tween last wrote.
    const V& GetValue() const { return current; }

protected:
    void Begin() override {
        if (!hasFrom && getter) from = getter();
        current = from;
    }
    void Render(float t) override {
        const float e = EvaluateEase(ease, t);
        current = from + (to - from) * e;
        if (setter) setter(current);
    }

private:
    Getter getter;
    Setter setter;
    V from{};
    V to{};
    V current{};
    bool hasFrom = false;
};

}  // namespace engine
