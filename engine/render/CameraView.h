#pragma once
// The maths of one perspective view, apart from any scene object so it can be used and
// tested on its own. World space is x right, y up, z forward; the camera looks along its
// forward (+z of its rotation). Viewport coordinates run 0..1 from the bottom-left; screen
// coordinates are pixels from the bottom-left.
#include "engine/render/Bounds.h"

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include <array>
#include <optional>

namespace engine {

struct Ray {
    glm::vec3 Origin{0.0f};
    glm::vec3 Direction{0.0f, 0.0f, 1.0f};   // unit length
    glm::vec3 GetPoint(float distance) const { return Origin + Direction * distance; }
};

struct CameraView {
    glm::mat4 View{1.0f};
    glm::mat4 Projection{1.0f};
    glm::vec2 PixelSize{1.0f};
    glm::vec3 Position{0.0f};
    glm::quat Rotation{1.0f, 0.0f, 0.0f, 0.0f};

    // fieldOfView: vertical, degrees. Bad inputs are clamped: fov to [1, 179], near > 0,
    // far > near, pixel sizes to at least 1.
    static CameraView Make(const glm::vec3& position, const glm::quat& rotation, float fieldOfView, float nearPlane,
                           float farPlane, glm::vec2 pixelSize);

    glm::mat4 GetViewProjection() const { return Projection * View; }
    glm::vec3 Right() const { return Rotation * glm::vec3(1.0f, 0.0f, 0.0f); }
    glm::vec3 Up() const { return Rotation * glm::vec3(0.0f, 1.0f, 0.0f); }
    glm::vec3 Forward() const { return Rotation * glm::vec3(0.0f, 0.0f, 1.0f); }

    // x, y in the viewport; z the distance in front of the camera (negative behind it).
    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const;
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;
    // z is the distance in front of the camera.
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const;
    Ray ScreenPointToRay(glm::vec2 screen) const;
    Ray ViewportPointToRay(glm::vec2 viewport) const;
    // Where a screen point's ray meets the horizontal plane y = groundHeight; nothing when
    // the ray runs parallel to it or away from it.
    std::optional<glm::vec3> ScreenToGroundPoint(glm::vec2 screen, float groundHeight = 0.0f) const;

    // Left, right, bottom, top, near, far; normals point inwards.
    std::array<glm::vec4, 6> GetFrustumPlanes() const;
    bool IsVisible(const Bounds& bounds) const;
};

// The frustum test on planes already made (a frame tests many boxes against one frustum).
bool TestPlanesAABB(const std::array<glm::vec4, 6>& planes, const Bounds& bounds);

}  // namespace engine
