#pragma once
// Frame-by-frame animation of the sprite renderer on its own object: shows `sprites` in order,
// `frameTime` seconds each (scaled game time, through the wait cache), and starts over after the
// last frame when `loop` is set. A disabled renderer keeps its picture while the timing runs on.
// Disabling the component stops the animation; enabling it starts again from the first frame.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/render/Sprite.h"

#include <vector>

namespace engine { class SpriteRenderer; }

namespace kuvo {

class SpriteAnimation final : public engine::Component {
public:
    void Awake() override;
    void OnEnable() override;

    std::vector<engine::Sprite> sprites;   // the frames, in order (an empty list shows nothing)
    float frameTime = 0.1f;                // seconds per frame
    bool loop = true;

private:
    engine::Routine AnimateRendererRoutine();
    engine::Handle<engine::SpriteRenderer> rend;
};

}  // namespace kuvo
