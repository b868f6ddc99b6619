/*
 * Fades a full-screen image over the page by tweening its alpha, with the image's active flag
 * telling whether the page is covered. FadeIn leaves the image on at alpha 1; FadeOut starts from
 * that state and switches it off at the end. Without an image both run the callback at once, so
 * the caller still goes on.
 */
#include "game/missions/screens/MapTransition.h"

#include "engine/core/GameObject.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Image.h"

#include <utility>

namespace kuvo {

void MapTransition::FadeIn(std::function<void()> callback) {
    engine::Image* image = imgFadeTransition.Resolve();
    if (image == nullptr) {
        if (callback) callback();
        return;
    }
    image->SetAlpha(0.0f);
    image->GetGameObject().SetActive(true);
    engine::Tweens::Fade(*image, 1.0f, FADE_SECONDS).SetEase(engine::Ease::Linear).OnComplete(std::move(callback));
}

void MapTransition::FadeOut(std::function<void()> callback) {
    engine::Image* image = imgFadeTransition.Resolve();
    if (image == nullptr) {
        if (callback) callback();
        return;
    }
    image->SetAlpha(1.0f);
    image->GetGameObject().SetActive(true);
    // The tween ends about a second later (0.5 s hold, then 0.5 s fade), so the lambda keeps a
    // handle and resolves it again rather than trusting a raw pointer to an image that may be
    // gone.
    engine::Handle<engine::Image> handle(image);
    engine::Tweens::Fade(*image, 0.0f, FADE_SECONDS)
        .SetDelay(HOLD_SECONDS)
        .SetEase(engine::Ease::Linear)
        .OnComplete([handle, callback = std::move(callback)] {
            if (callback) callback();
            if (engine::Image* live = handle.Resolve()) live->GetGameObject().SetActive(false);
        });
}

bool MapTransition::IsCovering() const {
    const engine::Image* image = imgFadeTransition.Resolve();
    return image != nullptr && image->GetGameObject().IsActiveSelf();
}

float MapTransition::GetAlpha() const {
    const engine::Image* image = imgFadeTransition.Resolve();
    return image != nullptr ? image->GetAlpha() : 0.0f;
}

}  // namespace kuvo
