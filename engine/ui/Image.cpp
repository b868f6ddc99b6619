/*
 * Turns an image's sprite, type and fill settings into one draw request for the canvas renderer,
 * and derives its layout sizes from the same sprite. Draw takes the rectangle and scale from the
 * RectTransform, lets MakeDraw build the request, and queues it only if something would show. The
 * layout side reads borders for sliced images and the resolved pixel size for the other types.
 */
#include "engine/ui/Image.h"

#include "engine/render/Renderer.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>

namespace engine {

void Image::SetSprite(Sprite value) {
    if (value == sprite) return;   // animations set the same frame again and again
    sprite = std::move(value);
    MarkLayoutDirty();
}

// NaN fails the comparison and takes the 0 branch; std::min alone would not reliably stop it.
void Image::SetFillAmount(float value) { fillAmount = value > 0.0f ? std::min(value, 1.0f) : 0.0f; }

ImageDraw Image::MakeDraw(const Rect& area, float alpha, float canvasScale) const {
    ImageDraw draw;
    draw.Area = area;
    draw.Picture = sprite.IsNone() ? nullptr : &sprite;
    draw.Tint = GetDrawColor();
    draw.Tint.a *= alpha;
    draw.PreserveAspect = preserveAspect;
    draw.Sliced = sprite.HasBorder() && (type == Type::Sliced || (type == Type::Filled && slicedWhenFilled));
    const float multiplier = pixelsPerUnitMultiplier > 0.0f ? pixelsPerUnitMultiplier : 1.0f;
    // A canvas scale of 3 with a multiplier of 2 gives 1.5. Zero or negative values of either
    // count as 1, which also avoids a division by zero.
    draw.PixelsPerUnitMultiplier = (canvasScale > 0.0f ? canvasScale : 1.0f) / multiplier;
    draw.Filled = type == Type::Filled;
    draw.Method = fillMethod;
    draw.FillOrigin = fillOrigin;
    draw.FillAmount = fillAmount;
    draw.Clockwise = fillClockwise;
    return draw;
}

void Image::Draw(CanvasRenderer& renderer, float alpha) {
    const RectTransform* rect = GetRectTransform();
    if (rect == nullptr) return;
    // Canvas units to screen pixels: the canvas's scale times any scaling in between.
    const ImageDraw draw = MakeDraw(rect->GetWorldRect(), alpha, std::abs(rect->GetLossyScale().x));
    if (draw.Tint.a <= 0.0f || draw.Area.IsEmpty()) return;
    renderer.DrawImage(draw);
}

glm::vec2 Image::SpritePixelSize() const {
    // Picture files and emoji are found through GL; without a renderer the size is unknown.
    if (sprite.IsNone() || Renderer::Find() == nullptr) return glm::vec2(0.0f);
    ResolvedSprite resolved;
    if (!sprite.Resolve(resolved)) return glm::vec2(0.0f);
    return resolved.PixelSize;
}

void Image::SetNativeSize() {
    RectTransform* rect = GetRectTransform();
    const glm::vec2 size = SpritePixelSize();
    // A zero size stands for "unknown" here, so the rectangle keeps its size instead of
    // collapsing.
    if (rect == nullptr || size == glm::vec2(0.0f)) return;
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, size.x);
    rect->SetSizeWithCurrentAnchors(RectTransform::Axis::Vertical, size.y);
}

float Image::GetMinSize(int axis) const {
    if (type != Type::Sliced) return 0.0f;
    // Borders are sprite pixels; drawn, they span pixels / multiplier canvas units.
    const glm::vec4 border = sprite.GetBorder() / (pixelsPerUnitMultiplier > 0.0f ? pixelsPerUnitMultiplier : 1.0f);
    // x and z add up across, y and w down: x = z = 8 with a multiplier of 2 asks for 8 units.
    return axis == 0 ? border.x + border.z : border.y + border.w;
}

float Image::GetPreferredSize(int axis) const {
    if (type == Type::Sliced) return GetMinSize(axis);
    return SpritePixelSize()[axis];
}

}  // namespace engine
