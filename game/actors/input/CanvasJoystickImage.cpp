/*
 * Passes a stick's reads and changes on to an engine Image and its RectTransform. The handle is
 * resolved afresh in each call and no raw pointer is kept, so the image may be destroyed between
 * two calls. Geometry goes through FindRect, while colour, sprite and activation use the image
 * directly. Callers get fallback values instead of errors, so a zero can mean either a real zero
 * or a missing image.
 */
#include "game/actors/input/CanvasJoystickImage.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace kuvo {

CanvasJoystickImage::CanvasJoystickImage(engine::Image* target) : image(target) {}

engine::Image* CanvasJoystickImage::FindImage() const { return image.Resolve(); }

// Null when the image is gone or gives no rectangle; the geometry methods below rely on this
// single check.
engine::RectTransform* CanvasJoystickImage::FindRect() const {
    const engine::Image* found = image.Resolve();
    return found != nullptr ? found->GetRectTransform() : nullptr;
}

glm::vec2 CanvasJoystickImage::GetAnchoredPosition() const {
    const engine::RectTransform* rect = FindRect();
    return rect != nullptr ? rect->GetAnchoredPosition() : glm::vec2(0.0f);
}

void CanvasJoystickImage::SetAnchoredPosition(glm::vec2 value) {
    if (engine::RectTransform* rect = FindRect()) rect->SetAnchoredPosition(value);
}

void CanvasJoystickImage::SetLocalPosition(const glm::vec3& value) {
    if (engine::RectTransform* rect = FindRect()) rect->SetLocalPosition(value);
}

glm::vec3 CanvasJoystickImage::GetWorldPosition() const {
    const engine::RectTransform* rect = FindRect();
    return rect != nullptr ? rect->GetPosition() : glm::vec3(0.0f);
}

void CanvasJoystickImage::SetWorldPosition(const glm::vec3& value) {
    if (engine::RectTransform* rect = FindRect()) rect->SetPosition(value);
}

// The empty braces value-initialise the array, so the fallback is four corners at the origin and a
// rectangle of no area.
std::array<glm::vec3, 4> CanvasJoystickImage::GetWorldCorners() const {
    const engine::RectTransform* rect = FindRect();
    return rect != nullptr ? rect->GetWorldCorners() : std::array<glm::vec3, 4>{};
}

glm::vec2 CanvasJoystickImage::GetSize() const {
    const engine::RectTransform* rect = FindRect();
    return rect != nullptr ? rect->GetSize() : glm::vec2(0.0f);
}

// Also zero when the image exists but has no parent rectangle, so check before dividing by it.
glm::vec2 CanvasJoystickImage::GetParentSize() const {
    const engine::RectTransform* rect = FindRect();
    const engine::RectTransform* parent = rect != nullptr ? rect->GetParentRect() : nullptr;
    return parent != nullptr ? parent->GetSize() : glm::vec2(0.0f);
}

// Asks for the plain parent transform, as a scale needs no rectangle. The fallback is one, not
// zero, so multiplying or dividing by it changes nothing.
glm::vec3 CanvasJoystickImage::GetParentLossyScale() const {
    const engine::RectTransform* rect = FindRect();
    const engine::Transform* parent = rect != nullptr ? rect->GetParent() : nullptr;
    return parent != nullptr ? parent->GetLossyScale() : glm::vec3(1.0f);
}

// False without an image, and outLocal is then left as the caller had it, so read it only after
// true.
bool CanvasJoystickImage::ScreenPointToLocalPoint(glm::vec2 screenPoint, glm::vec2& outLocal) const {
    const engine::RectTransform* rect = FindRect();
    return rect != nullptr && engine::RectTransform::ScreenPointToLocalPointInRectangle(*rect, screenPoint, nullptr, outLocal);
}

// Gives the point in the parent's space instead of the image's own. A missing parent rectangle
// also answers false and leaves outLocal untouched.
bool CanvasJoystickImage::ScreenPointToParentLocalPoint(glm::vec2 screenPoint, glm::vec2& outLocal) const {
    const engine::RectTransform* rect = FindRect();
    const engine::RectTransform* parent = rect != nullptr ? rect->GetParentRect() : nullptr;
    return parent != nullptr &&
           engine::RectTransform::ScreenPointToLocalPointInRectangle(*parent, screenPoint, nullptr, outLocal);
}

// The fallback is white, which leaves a colour unchanged when multiplied with it, not a zero
// colour that would be transparent.
engine::Color CanvasJoystickImage::GetColor() const {
    const engine::Image* found = image.Resolve();
    return found != nullptr ? found->GetColor() : engine::Colors::WHITE;
}

void CanvasJoystickImage::SetColor(const engine::Color& value) {
    if (engine::Image* found = image.Resolve()) found->SetColor(value);
}

// Switches the whole game object and not just the image, so other components on it and its
// children are affected too.
void CanvasJoystickImage::SetActive(bool active) {
    if (engine::Image* found = image.Resolve()) found->GetGameObject().SetActive(active);
}

// False both for a missing image and for one that has no sprite assigned.
bool CanvasJoystickImage::HasSprite() const {
    const engine::Image* found = image.Resolve();
    return found != nullptr && !found->GetSprite().IsNone();
}

}  // namespace kuvo
