/*
 * Looks up the renderer and image once in Awake, then starts a separate routine for each one alive
 * whenever the component is enabled.
 */
#include "game/core/behaviours/SpriteAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Image.h"
#include "game/core/extensions/WaitFor.h"

namespace kuvo {

void SpriteAnimation::Awake() {
    rend = engine::Handle<engine::SpriteRenderer>(GetGameObject().GetComponent<engine::SpriteRenderer>());
    image = engine::Handle<engine::Image>(GetGameObject().GetComponent<engine::Image>());
}

void SpriteAnimation::OnEnable() {
    if (rend.IsAlive()) StartRoutine(AnimateRoutine(rend));
    if (image.IsAlive()) StartRoutine(AnimateRoutine(image));
}

template <typename Target> engine::Routine SpriteAnimation::AnimateRoutine(engine::Handle<Target> target) {
    // Without frames there is nothing to wait on: restarting would spin inside one frame.
    if (sprites.empty()) co_return;
    while (true) {
        for (size_t i = 0; i < sprites.size(); ++i) {
            // Resolved afresh after each wait, because the target may be destroyed meanwhile; a
            // pointer kept across co_await could dangle.
            Target* live = target.Resolve();
            if (live == nullptr) co_return;
            if (live->IsEnabled()) live->SetSprite(sprites[i]);
            co_await WaitFor::Seconds(frameTime);
        }
        // A disabled target ends its routine only here, after a full pass; enabling just the
        // target later doesn't restart it.
        Target* live = target.Resolve();
        if (live == nullptr || !live->IsEnabled() || !loop) co_return;
    }
}

}  // namespace kuvo
