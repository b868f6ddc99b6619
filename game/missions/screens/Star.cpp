/*
 * Draws one star as two stacked images and keeps its lit state in the earned image's active flag,
 * with no field of its own. Initialize sets the sprites and tints and leaves the star unlit, so
 * SetLit has to come after it. An image that doesn't resolve is skipped, and the other is still
 * set up.
 */
#include "game/missions/screens/Star.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "game/ui/theme/Theme.h"

namespace kuvo {

namespace {

// A picture made in code is white and takes the theme's star colours; an emoji keeps its own.
void ShowSprite(engine::Image& image, const engine::Sprite& sprite, const engine::Color& tint) {
    image.SetSprite(sprite);
    image.SetColor(sprite.GetKind() == engine::Sprite::Kind::Pixels ? tint : engine::Colors::WHITE);
}

}  // namespace

void Star::Initialize(const engine::Sprite& grey, const engine::Sprite& star) {
    const StarsData& look = Theme::Get().Stars;
    if (engine::Image* image = imgGreyStar.Resolve()) {
        ShowSprite(*image, grey, look.Unearned);
        image->GetGameObject().SetActive(true);
    }
    if (engine::Image* image = imgStar.Resolve()) {
        ShowSprite(*image, star, look.Earned);
        image->GetGameObject().SetActive(false);
    }
}

void Star::SetLit(bool lit) {
    if (engine::Image* image = imgStar.Resolve()) image->GetGameObject().SetActive(lit);
}

// Without an earned image the star reads as unlit, even after SetLit(true).
bool Star::IsLit() const {
    const engine::Image* image = imgStar.Resolve();
    return image != nullptr && image->GetGameObject().IsActiveSelf();
}

}  // namespace kuvo
