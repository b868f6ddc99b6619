#pragma once
// Frame-by-frame animation of the sprite renderer and the UI image on its own object (either or
// both): shows `sprites` in order, `frameTime` seconds each (scaled game time, through the wait
// cache), each target on its own routine, and starts over after the last frame when `loop` is
// set. A disabled target keeps its picture while the timing runs on. Disabling the component
// stops the animation; enabling it starts again from the first frame.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/render/Sprite.h"

#include <vector>

namespace engine {
class Image;
class SpriteRenderer;
}  // namespace engine

namespace kuvo {

class SpriteAnimation final : public engine::Component {
public:
    void Awake() override;
    void OnEnable() override;

    std::vector<engine::Sprite> sprites;   // the frames, in order (an empty list shows nothing)
    float frameTime = 0.1f;                // seconds per frame
    bool loop = true;

private:
    template <typename Target> engine::Routine AnimateRoutine(engine::Handle<Target> target);
    engine::Handle<engine::SpriteRenderer> rend;
    engine::Handle<engine::Image> image;
};

}  // namespace kuvo
