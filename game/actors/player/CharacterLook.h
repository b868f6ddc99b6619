#pragma once
// How a playable character looks: its own emoji as the body, standing on a ring in its
// family's tint (the marker that tells the player's character from the creatures around it),
// the picture turned to face where the character goes. Sits on the character's visual root.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/Sprite.h"

namespace engine {
class Animator;
class SpriteRenderer;
}  // namespace engine

namespace kuvo {

class CharacterSetting;

class CharacterLook final : public engine::Component {
public:
    // ---- Authored ----
    engine::Handle<engine::SpriteRenderer> body;        // the character's picture
    engine::Handle<engine::SpriteRenderer> familyMark;  // the ring on the ground
    engine::Handle<engine::Animator> animator;          // animates the body
    // Emoji animals are drawn looking left: a character going right shows its picture mirrored.
    bool pictureFacesLeft = true;

    // Shows the character: its icon, its family's tint.
    void Apply(const CharacterSetting& setting);
    // The white ring the family tint colours (made once, no GL context needed until drawn).
    static engine::Sprite FamilyRingSprite();

    void LateUpdate() override;
};

}  // namespace kuvo
