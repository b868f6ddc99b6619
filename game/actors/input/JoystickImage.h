#pragma once
// What a stick needs of an image on the canvas: its rectangle (anchored position, size,
// conversions from screen points), its colour and whether it shows. Canvas positions are
// screen pixels, origin bottom-left.
#include "engine/render/Color.h"

#include <glm/glm.hpp>

#include <array>

namespace kuvo {

class JoystickImage {
public:
    virtual ~JoystickImage() = default;

    virtual glm::vec2 GetAnchoredPosition() const = 0;
    virtual void SetAnchoredPosition(glm::vec2 value) = 0;
    virtual void SetLocalPosition(const glm::vec3& value) = 0;
    virtual glm::vec3 GetWorldPosition() const = 0;
    virtual void SetWorldPosition(const glm::vec3& value) = 0;
    // World corners: bottom-left, top-left, top-right, bottom-right.
    virtual std::array<glm::vec3, 4> GetWorldCorners() const = 0;
    virtual glm::vec2 GetSize() const = 0;
    virtual glm::vec2 GetParentSize() const = 0;
    virtual glm::vec3 GetParentLossyScale() const = 0;
    // A screen point in this rectangle's local space (pivot at the origin); false when the
    // rectangle has no area.
    virtual bool ScreenPointToLocalPoint(glm::vec2 screenPoint, glm::vec2& outLocal) const = 0;
    // The same in the parent rectangle's local space.
    virtual bool ScreenPointToParentLocalPoint(glm::vec2 screenPoint, glm::vec2& outLocal) const = 0;

    virtual engine::Color GetColor() const = 0;
    virtual void SetColor(const engine::Color& value) = 0;
    virtual void SetActive(bool active) = 0;
    virtual bool HasSprite() const = 0;
};

// A pointer press, drag or release as the sticks read it.
struct JoystickPointer {
    glm::vec2 position{0.0f};   // screen pixels
    glm::vec2 delta{0.0f};      // since the pointer's previous event
};

}  // namespace kuvo
