#pragma once
// Makes an effect object play by itself: each time it is shown, its picture grows from
// `startScale` to `endScale` and fades out over `lifeTime` seconds, then the object hides
// itself. A looping burst (the walking dust) plays again and again while it is shown and never
// hides itself. Scaled game time.
#include "engine/core/Component.h"
#include "engine/core/Object.h"

namespace engine {
class SpriteRenderer;
}

namespace kuvo {

class EffectBurst final : public engine::Component {
public:
    float lifeTime = 0.5f;    // seconds, > 0
    float startScale = 0.4f;  // of the object's scale when shown
    float endScale = 1.2f;
    float rise = 0.0f;  // world units the picture climbs over one play
    bool loop = false;

    // Share of the play done, 0 to 1 (for tests and looks).
    float GetProgress() const;

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void Show(float t);

    engine::Handle<engine::SpriteRenderer> picture;
    float baseAlpha = 1.0f;
    float elapsed = 0.0f;
    float baseScale = 1.0f;
    float baseHeight = 0.0f;
};

}  // namespace kuvo
