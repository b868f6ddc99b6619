#pragma once
// A picture (sprite, picture file or emoji) or a plain coloured rectangle, drawn simple,
// nine-sliced (the sprite's borders keep their size) or filled (a part of it, horizontally,
// vertically or radially, by fillAmount). Filled and sliced together make progress bars.
#include "engine/render/CanvasRenderer.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"

namespace engine {

class Image : public Graphic, public ILayoutElement {
public:
    enum class Type { Simple, Sliced, Filled };

    // The sprite and the type decide the image's layout sizes: setting them queues the layout.
    const Sprite& GetSprite() const { return sprite; }
    void SetSprite(Sprite value);
    void SetEmoji(std::string_view emoji) { SetSprite(Sprite::FromEmoji(emoji)); }
    Type GetType() const { return type; }
    void SetType(Type value) { SetLayoutProperty(type, value); }

    // How it is drawn (read at each draw).
    FillMethod fillMethod = FillMethod::Horizontal;
    int fillOrigin = 0;   // Horizontal: left 0, right 1; Vertical: bottom 0, top 1; Radial360: bottom 0, right 1, top 2, left 3
    bool fillClockwise = true;
    bool fillCenter = true;
    bool preserveAspect = false;
    // Sliced borders shrink as this grows (2 draws them half as wide). > 0.
    float pixelsPerUnitMultiplier = 1.0f;
    // Draw sliced even when filled (progress bars keep their rounded ends).
    bool slicedWhenFilled = false;

    float GetFillAmount() const { return fillAmount; }
    void SetFillAmount(float value);   // clamped to [0, 1]; NaN becomes 0

    // Resizes the rectangle to the sprite's pixel size (needs the picture to be loadable).
    void SetNativeSize();

    void Draw(CanvasRenderer& renderer, float alpha) override;

    float GetMinSize(int axis) const override;
    float GetPreferredSize(int axis) const override;
    float GetFlexibleSize(int) const override { return -1.0f; }

    // The request the canvas backend gets for a rectangle in screen pixels.
    ILayoutElement* AsLayoutElement() override { return this; }

    ImageDraw MakeDraw(const Rect& area, float alpha, float canvasScale) const;

private:
    glm::vec2 SpritePixelSize() const;
    Sprite sprite;
    Type type = Type::Simple;
    float fillAmount = 1.0f;
};

}  // namespace engine
