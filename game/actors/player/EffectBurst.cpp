/*
 * Plays a short sprite animation from a single clock: Awake records the authored alpha, scale and
 * height, OnEnable rewinds the clock, and Update advances it and passes the progress to Show. Show
 * works from the recorded values, not from the previous frame, so replays don't drift.
 */
#include "game/actors/player/EffectBurst.h"

#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/SpriteRenderer.h"

#include <algorithm>
#include <cmath>

namespace kuvo {

void EffectBurst::Awake() {
    engine::SpriteRenderer* sprite = GetGameObject().GetComponentInChildren<engine::SpriteRenderer>(true);
    picture = engine::Handle<engine::SpriteRenderer>(sprite);
    if (sprite != nullptr) baseAlpha = sprite->GetAlpha();
    baseScale = GetTransform().GetLocalScale().x;
    baseHeight = GetTransform().GetLocalPosition().y;
}

void EffectBurst::OnEnable() {
    elapsed = 0.0f;
    Show(0.0f);
}

float EffectBurst::GetProgress() const { return lifeTime > 0.0f ? std::clamp(elapsed / lifeTime, 0.0f, 1.0f) : 1.0f; }

void EffectBurst::Update() {
    elapsed += engine::Time::DeltaTime();
    if (elapsed >= lifeTime) {
        if (!loop) {
            Show(1.0f);
            GetGameObject().SetActive(false);
            return;
        }
        // Carries the overshoot into the next play: with lifeTime 0.5, an elapsed of 0.52 restarts
        // at 0.02. The test avoids fmod by zero, which gives NaN.
        elapsed = lifeTime > 0.0f ? std::fmod(elapsed, lifeTime) : 0.0f;
    }
    Show(GetProgress());
}

// At t = 0.75, grown is 0.9375 while the alpha factor is 0.5.
void EffectBurst::Show(float t) {
    // Quick to pop, slow to settle.
    const float grown = 1.0f - (1.0f - t) * (1.0f - t);
    engine::Transform& self = GetTransform();
    self.SetLocalScale(baseScale * (startScale + (endScale - startScale) * grown));
    glm::vec3 position = self.GetLocalPosition();
    position.y = baseHeight + rise * grown;
    self.SetLocalPosition(position);
    // Fully seen for the first half, then gone by the end.
    if (engine::SpriteRenderer* sprite = picture.Resolve())
        sprite->SetAlpha(baseAlpha * std::clamp(2.0f - 2.0f * t, 0.0f, 1.0f));
}

}  // namespace kuvo
