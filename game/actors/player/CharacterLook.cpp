/*
 * Dresses a character from its settings and keeps its picture facing the right way. Apply sets the
 * body's emoji and tints the ring mark; LateUpdate then derives the flip from the sign of the
 * body's world scale. FamilyRingSprite paints the ring in code, in near-white greys, so that a
 * tint multiplied over it keeps its hue.
 */
#include "game/actors/player/CharacterLook.h"

#include "engine/core/Transform.h"
#include "engine/render/Animator.h"
#include "engine/render/PixelImage.h"
#include "engine/render/SpriteRenderer.h"
#include "game/actors/player/PlayerCharacterSettings.h"
#include "game/core/settings/CharacterSetting.h"
#include "game/level/MapColor.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace kuvo {
namespace {

constexpr int RING_PIXELS = 128;

// Adding 0.5 rounds to the nearest byte: 0.5 becomes 128, and 1 becomes 255.
uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

}  // namespace

engine::Sprite CharacterLook::FamilyRingSprite() {
    // A function-local static: the pixels are painted on the first call, and later calls return
    // the same sprite.
    static const engine::Sprite ring = [] {
        const float half = RING_PIXELS * 0.5f;
        std::vector<uint8_t> rgba(static_cast<size_t>(RING_PIXELS) * RING_PIXELS * 4);
        for (int y = 0; y < RING_PIXELS; ++y) {
            for (int x = 0; x < RING_PIXELS; ++x) {
                // Measures from pixel centres, with 1 at the picture's edge: x = 0 gives about
                // -0.992 and x = 127 gives 0.992, so the ring is symmetric.
                const float dx = (static_cast<float>(x) + 0.5f - half) / half;
                const float dy = (static_cast<float>(y) + 0.5f - half) / half;
                const float r = std::sqrt(dx * dx + dy * dy);
                // A bright rim with a see-through fill, edges a pixel soft.
                const float edge = std::clamp((1.0f - r) * half, 0.0f, 1.0f);
                // The rim starts at r = 0.78 and is full 1/32 further out, at about 0.811, which
                // is a ramp of two pixels.
                const float rim = std::clamp((r - 0.78f) * half * 0.5f, 0.0f, 1.0f);
                // Inside the rim alpha is 0.28, on it 1, and edge takes both down to 0 at r = 1,
                // leaving the corners clear.
                const float alpha = edge * (0.28f + 0.72f * rim);
                uint8_t* px = &rgba[(static_cast<size_t>(y) * RING_PIXELS + static_cast<size_t>(x)) * 4];
                px[0] = px[1] = px[2] = ToByte(0.82f + 0.18f * rim);
                px[3] = ToByte(alpha);
            }
        }
        return engine::Sprite::FromPixels(engine::PixelImage::Create(RING_PIXELS, RING_PIXELS, std::move(rgba)));
    }();
    return ring;
}

void CharacterLook::Apply(const CharacterSetting& setting) {
    if (engine::SpriteRenderer* picture = body.Resolve()) {
        // The sprite has to be set before the animator is bound, since the binding takes the
        // current look as its base.
        picture->SetSprite(engine::Sprite::FromEmoji(setting.Icon));
        // The animator applies its poses over the look it was bound to.
        if (engine::Animator* a = animator.Resolve()) a->SetSpriteTarget(picture);
    }
    if (engine::SpriteRenderer* mark = familyMark.Resolve()) {
        const std::string colour = PlayerCharacterSettings::Shipped().FindFamilyColour(setting.GetGroupCharacterType());
        // A colour that doesn't parse leaves the ring with the tint it had.
        if (const auto tint = ParseMapColor(colour)) mark->SetColor(*tint);
    }
}

void CharacterLook::LateUpdate() {
    engine::SpriteRenderer* picture = body.Resolve();
    if (picture == nullptr) return;
    // A camera-facing picture ignores a mirroring scale: mirror its pixels instead.
    const bool facingRight = picture->GetTransform().GetLossyScale().x > 0.0f;
    // Flips when the heading and the drawn side disagree: going right with a left-facing picture
    // gives true == true, so it is mirrored; going left gives false == true, so it isn't. A scale
    // of exactly 0 counts as left.
    const bool flip = facingRight == pictureFacesLeft;
    if (picture->GetFlipX() != flip) picture->SetFlipX(flip);
}

}  // namespace kuvo
