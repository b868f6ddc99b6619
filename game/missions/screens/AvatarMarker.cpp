/*
 * Passes each call on to the pin's rectangle or avatar image through handles, which are resolved
 * anew every time. When a handle resolves to nothing, setters do nothing and getters return a
 * neutral value.
 */
#include "game/missions/screens/AvatarMarker.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace kuvo {

void AvatarMarker::Show(bool shown) {
    if (engine::RectTransform* marker = rtfmMarker.Resolve()) marker->GetGameObject().SetActive(shown);
}

bool AvatarMarker::IsShown() const {
    const engine::RectTransform* marker = rtfmMarker.Resolve();
    // A missing marker counts as hidden.
    return marker != nullptr && marker->GetGameObject().IsActiveSelf();
}

void AvatarMarker::SetAnchoredPosition(glm::vec2 position) {
    if (engine::RectTransform* marker = rtfmMarker.Resolve()) marker->SetAnchoredPosition(position);
}

glm::vec2 AvatarMarker::GetAnchoredPosition() const {
    const engine::RectTransform* marker = rtfmMarker.Resolve();
    // A missing marker gives (0, 0), which a real marker could also return, so it can't serve as a
    // test for presence.
    return marker != nullptr ? marker->GetAnchoredPosition() : glm::vec2(0.0f);
}

void AvatarMarker::SetSprite(const engine::Sprite& sprite) {
    if (engine::Image* avatar = imgAvatar.Resolve()) avatar->SetSprite(sprite);
}

}  // namespace kuvo
