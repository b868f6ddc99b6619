#pragma once
// Something with an opacity that fades can drive: world-space renderers (the sprite renderer)
// implement it next to Component, so Tweens::Fade and the game's fade helpers reach them
// without knowing the renderer. Alpha is 0 (clear) .. 1 (opaque).
namespace engine {

class IAlphaTarget {
public:
    virtual ~IAlphaTarget() = default;
    virtual float GetAlpha() const = 0;
    virtual void SetAlpha(float alpha) = 0;
};

}  // namespace engine
