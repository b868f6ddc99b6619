#include "game/core/behaviours/SpriteAnimation.h"

#include "engine/core/GameObject.h"
#include "engine/render/SpriteRenderer.h"
#include "game/core/extensions/WaitFor.h"

namespace kuvo {

void SpriteAnimation::Awake() { rend = engine::Handle<engine::SpriteRenderer>(GetGameObject().GetComponent<engine::SpriteRenderer>()); }

void SpriteAnimation::OnEnable() {
    if (rend.IsAlive()) StartRoutine(AnimateRendererRoutine());
}

engine::Routine SpriteAnimation::AnimateRendererRoutine() {
    // Without frames there is nothing to wait on: restarting would spin inside one frame.
    if (sprites.empty()) co_return;
    while (true) {
        for (size_t i = 0; i < sprites.size(); ++i) {
            engine::SpriteRenderer* renderer = rend.Resolve();
            if (renderer == nullptr) co_return;
            if (renderer->IsEnabled()) renderer->SetSprite(sprites[i]);
            co_await WaitFor::Seconds(frameTime);
        }
        engine::SpriteRenderer* renderer = rend.Resolve();
        if (renderer == nullptr || !renderer->IsEnabled() || !loop) co_return;
    }
}

}  // namespace kuvo
