#pragma once
// A picture in the world: an emoji or a texture, tinted, with alpha for fades. By default it
// faces the camera (creatures, characters, effects); SetBillboard(false) lays it in its
// object's XY plane instead. Its height in world units is GetSize() times the object's
// scale; the width follows the picture's proportions.
#include "engine/render/RenderComponent.h"
#include "engine/render/Sprite.h"

namespace engine {

class SpriteRenderer final : public RenderComponent {
public:
    SpriteRenderer() = default;
    explicit SpriteRenderer(Sprite picture) : sprite(std::move(picture)) {}

    const Sprite& GetSprite() const { return sprite; }
    void SetSprite(Sprite value);
    float GetSize() const { return size; }
    void SetSize(float worldHeight);             // > 0; NaN ignored
    float GetAlpha() const { return color.a; }
    void SetAlpha(float alpha) { color.a = alpha; }
    bool GetFlipX() const { return flipX; }
    void SetFlipX(bool value) { flipX = value; }
    bool IsBillboard() const { return billboard; }
    void SetBillboard(bool value) { billboard = value; }
    glm::vec2 GetPivot() const { return pivot; }  // (0.5, 0.5) is the centre, (0.5, 0) the bottom
    void SetPivot(glm::vec2 value) { pivot = value; }

    // Width over height of the picture; 1 until it has been drawn once (or for no picture).
    float GetAspect() const { return aspect; }
    void SetAspect(float value) { if (value > 0.0f) aspect = value; }   // the renderer records it on first draw

    // World-space width and height after the object's scale.
    glm::vec2 GetWorldSize() const;
    Bounds GetBounds() const override;

private:
    Sprite sprite;
    float size = 1.0f;
    float aspect = 1.0f;
    bool flipX = false;
    bool billboard = true;
    glm::vec2 pivot{0.5f, 0.5f};
};

}  // namespace engine
