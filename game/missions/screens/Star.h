#pragma once
// One star under a level point: a grey star with the earned one on top, shown when lit.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"

namespace engine {
class Image;
}

namespace kuvo {

class Star final : public engine::Component {
public:
    engine::Handle<engine::Image> imgGreyStar;
    engine::Handle<engine::Image> imgStar;

    // Both images get their sprites; the grey one shows, the earned one not.
    void Initialize(const engine::Sprite& grey, const engine::Sprite& star);
    // The earned star over the grey one, which stays on under it.
    void SetLit(bool lit);
    bool IsLit() const;
};

}  // namespace kuvo
