/*
 * Finds a graphic's rectangle and canvas through its game object, and hit-tests screen points
 * against that rectangle; a graphic without a RectTransform is not hit anywhere.
 */
#include "engine/ui/Graphic.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace engine {

RectTransform* Graphic::GetRectTransform() const { return dynamic_cast<RectTransform*>(&GetTransform()); }

Canvas* Graphic::FindCanvas() const { return GetGameObject().GetComponentInParent<Canvas>(); }

bool Graphic::Raycast(glm::vec2 screenPoint) const {
    const RectTransform* rect = GetRectTransform();
    return rect != nullptr && RectTransform::RectangleContainsScreenPoint(*rect, screenPoint);
}

}  // namespace engine
