/*
 * Derives a picture's world size and bounds from its height, its aspect and the object's scale.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Transform.h"

#include <cmath>

namespace engine {

void SpriteRenderer::SetSprite(Sprite value) {
    // A different picture may have other proportions, so the recorded ratio is dropped until the
    // next SetAspect.
    if (!(value == sprite)) aspect = 1.0f;
    sprite = std::move(value);
}

void SpriteRenderer::SetSize(float worldHeight) {
    if (std::isfinite(worldHeight) && worldHeight > 0.0f) size = worldHeight;
}

glm::vec2 SpriteRenderer::GetWorldSize() const {
    const glm::vec3 scale = glm::abs(GetTransform().GetLossyScale());
    return {size * aspect * scale.x, size * scale.y};
}

Bounds SpriteRenderer::GetBounds() const {
    // A camera-facing quad can turn any way: bound it by a cube around its centre.
    const glm::vec2 world = GetWorldSize();
    const glm::vec3 position = GetTransform().GetPosition();
    const glm::vec2 offset = (glm::vec2(0.5f) - pivot) * world;
    // For a 3 by 4 quad the half diagonal is 2.5; a bottom pivot adds an offset of 2, giving 4.5.
    const float radius = 0.5f * std::sqrt(world.x * world.x + world.y * world.y) + glm::length(offset);
    return {position, glm::vec3(radius)};
}

}  // namespace engine
