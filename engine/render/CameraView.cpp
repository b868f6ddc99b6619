/*
 * Builds view and projection matrices from a camera pose and converts points between world,
 * viewport and screen. Make cleans the lens values and pixel size first, so the projection never
 * divides by a zero height or depth range. Screen conversions scale the viewport ones by
 * PixelSize, and the inverse direction goes through rays unprojected from the combined matrix.
 * Visibility tests take their planes from that same matrix.
 */
#include "engine/render/CameraView.h"

#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>

namespace engine {

namespace {
float Finite(float v, float fallback) { return std::isfinite(v) ? v : fallback; }
}  // namespace

CameraView CameraView::Make(const glm::vec3& position, const glm::quat& rotation, float fieldOfView, float nearPlane,
                            float farPlane, glm::vec2 pixelSize) {
    CameraView view;
    view.Position = position;
    view.Rotation = glm::normalize(rotation);
    view.PixelSize = glm::max(pixelSize, glm::vec2(1.0f));
    const float fov = std::clamp(Finite(fieldOfView, 60.0f), 1.0f, 179.0f);
    const float nearClip = std::max(Finite(nearPlane, 0.3f), 1e-4f);
    // Keeps the depth range from collapsing: near 0.3 with far 0.1 gives far 0.3003.
    const float farClip = std::max(Finite(farPlane, 1000.0f), nearClip * 1.001f);
    // GL looks down -z; our cameras look down +z, so mirror z after the inverse pose.
    view.View = glm::scale(glm::mat4(1.0f), glm::vec3(1.0f, 1.0f, -1.0f)) * glm::mat4_cast(glm::conjugate(view.Rotation))
                * glm::translate(glm::mat4(1.0f), -position);
    view.Projection = glm::perspective(glm::radians(fov), view.PixelSize.x / view.PixelSize.y, nearClip, farClip);
    return view;
}

glm::vec3 CameraView::WorldToViewportPoint(const glm::vec3& world) const {
    const glm::vec4 eye = View * glm::vec4(world, 1.0f);
    const glm::vec4 clip = Projection * eye;
    float w = clip.w;
    // A point level with the eye has w near 0; the nudge avoids dividing by zero and keeps the
    // sign, so the point stays on its side.
    if (std::abs(w) < 1e-7f) w = w < 0.0f ? -1e-7f : 1e-7f;
    // Eye space looks down -z, so the negated z is positive in front of the camera.
    return {(clip.x / w + 1.0f) * 0.5f, (clip.y / w + 1.0f) * 0.5f, -eye.z};
}

glm::vec3 CameraView::WorldToScreenPoint(const glm::vec3& world) const {
    const glm::vec3 v = WorldToViewportPoint(world);
    return {v.x * PixelSize.x, v.y * PixelSize.y, v.z};
}

glm::vec3 CameraView::ViewportToWorldPoint(const glm::vec3& viewport) const {
    const Ray ray = ViewportPointToRay({viewport.x, viewport.y});
    // The ray's length per unit of depth is 1 / cos(angle to the forward axis).
    const float along = glm::dot(ray.Direction, Forward());
    // Away from the view's centre the ray must run further than the depth: with along 0.8, depth
    // 10 needs a distance of 12.5.
    const float distance = std::abs(along) > 1e-7f ? viewport.z / along : viewport.z;
    return Position + ray.Direction * distance;   // depth counts from the eye, not the near plane
}

// Unprojects the same viewport point at NDC depths -1 and 1, the near and far planes, and joins
// them. The origin therefore lies on the near plane, not at the eye.
Ray CameraView::ViewportPointToRay(glm::vec2 viewport) const {
    const glm::mat4 inverse = glm::inverse(GetViewProjection());
    const glm::vec2 ndc = viewport * 2.0f - 1.0f;
    glm::vec4 nearPoint = inverse * glm::vec4(ndc, -1.0f, 1.0f);
    glm::vec4 farPoint = inverse * glm::vec4(ndc, 1.0f, 1.0f);
    // The inverse projection leaves homogeneous points, which are world positions only after
    // dividing by w.
    nearPoint /= nearPoint.w;
    farPoint /= farPoint.w;
    Ray ray;
    ray.Origin = glm::vec3(nearPoint);
    const glm::vec3 d = glm::vec3(farPoint - nearPoint);
    const float length = glm::length(d);
    ray.Direction = length > 0.0f ? d / length : Forward();
    return ray;
}

Ray CameraView::ScreenPointToRay(glm::vec2 screen) const { return ViewportPointToRay(screen / PixelSize); }

std::optional<glm::vec3> CameraView::ScreenToGroundPoint(glm::vec2 screen, float groundHeight) const {
    const Ray ray = ScreenPointToRay(screen);
    if (std::abs(ray.Direction.y) < 1e-6f) return std::nullopt;
    const float t = (groundHeight - ray.Origin.y) / ray.Direction.y;
    // The negated test rejects NaN along with ground behind the ray's origin. From height 10 with
    // Direction.y -0.5, ground 0 gives t = 20.
    if (!(t >= 0.0f) || !std::isfinite(t)) return std::nullopt;
    return ray.GetPoint(t);
}

std::array<glm::vec4, 6> CameraView::GetFrustumPlanes() const {
    const glm::mat4 m = GetViewProjection();
    // glm indexes matrices column first, so a row has to be gathered across the four columns.
    auto row = [&](int i) { return glm::vec4(m[0][i], m[1][i], m[2][i], m[3][i]); };
    // A point is inside when -w <= x <= w in clip space, and likewise for y and z; each inequality
    // becomes one sum or difference of rows.
    std::array<glm::vec4, 6> planes{row(3) + row(0), row(3) - row(0), row(3) + row(1),
                                    row(3) - row(1), row(3) + row(2), row(3) - row(2)};
    for (glm::vec4& p : planes) {
        const float length = glm::length(glm::vec3(p));
        // With a unit normal, the plane equation yields a distance in world units.
        if (length > 0.0f) p /= length;
    }
    return planes;
}

bool CameraView::IsVisible(const Bounds& bounds) const { return TestPlanesAABB(GetFrustumPlanes(), bounds); }

// Rejects a box once even its innermost corner lies outside one plane; touching counts as inside.
// The test is conservative: a box beyond a frustum edge may be outside no single plane and still
// pass.
bool TestPlanesAABB(const std::array<glm::vec4, 6>& planes, const Bounds& bounds) {
    for (const glm::vec4& plane : planes) {
        const glm::vec3 normal(plane);
        // The box corner furthest along the plane's inward normal.
        const glm::vec3 far = bounds.Center + bounds.Extents * glm::sign(normal);
        if (glm::dot(normal, far) + plane.w < 0.0f) return false;
    }
    return true;
}

}  // namespace engine
