#pragma once
// An opacity that fades can drive, for components that want to be reached through one
// interface (Tweens::Fade itself takes any type with GetAlpha/SetAlpha).
// Alpha is 0 (clear) .. 1 (opaque).
namespace engine {

class IAlphaTarget {
public:
    virtual ~IAlphaTarget() = default;
    virtual float GetAlpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;
};

}  // namespace engine
