#pragma once
// The pin with the player's avatar on the highest open level.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"

#include <glm/glm.hpp>

namespace engine {
class Image;
class RectTransform;
}  // namespace engine

namespace kuvo {

class AvatarMarker final : public engine::Component {
public:
    engine::Handle<engine::RectTransform> rtfmMarker;
    engine::Handle<engine::Image> imgAvatar;

    void Show(bool shown);
    bool IsShown() const;
    void SetAnchoredPosition(glm::vec2 position);
    glm::vec2 GetAnchoredPosition() const;
    void SetSprite(const engine::Sprite& sprite);
};

}  // namespace kuvo
