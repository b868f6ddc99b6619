/*
 * Checks CameraView and Bounds through known geometry, with GoogleTest and no window or GL
 * context. Views come from CameraView::Make, and the tests send points from the world to viewport
 * or screen and back, cast screen points onto a horizontal plane and cull boxes. The conventions
 * they pin down are +Z ahead, +Y up, viewport centre at 0.5 and screen y growing upwards. The last
 * test covers the box arithmetic alone.
 */
#include "engine/render/CameraView.h"

#include <glm/gtc/quaternion.hpp>
#include <gtest/gtest.h>

#include <array>

namespace engine {
namespace {

constexpr glm::vec2 SCREEN{1280.0f, 720.0f};

// A camera 10 up and 10 back, pitched 45 degrees down at the origin, like the level camera.
CameraView LevelCamera() {
    // A positive turn about +X tips the +Z forward axis down to (0, -0.71, 0.71), which points
    // from (0, 10, -10) straight at the origin.
    const glm::quat pitch = glm::angleAxis(glm::radians(45.0f), glm::vec3(1.0f, 0.0f, 0.0f));
    return CameraView::Make({0.0f, 10.0f, -10.0f}, pitch, 60.0f, 0.3f, 1000.0f, SCREEN);
}

TEST(CameraView, LooksAlongItsForwardWithRightOnTheRight) {
    const CameraView view = CameraView::Make({0, 0, 0}, glm::quat(1, 0, 0, 0), 60.0f, 0.3f, 100.0f, SCREEN);
    const glm::vec3 ahead = view.WorldToViewportPoint({0, 0, 5});
    EXPECT_NEAR(ahead.x, 0.5f, 1e-5f);
    EXPECT_NEAR(ahead.y, 0.5f, 1e-5f);
    EXPECT_NEAR(ahead.z, 5.0f, 1e-4f);
    EXPECT_GT(view.WorldToViewportPoint({1, 0, 5}).x, 0.5f);
    EXPECT_GT(view.WorldToViewportPoint({0, 1, 5}).y, 0.5f);
    EXPECT_LT(view.WorldToViewportPoint({0, 0, -5}).z, 0.0f) << "behind the camera has negative depth";
    // The top edge of the view at depth d lies at d * tan(fov / 2).
    EXPECT_NEAR(view.WorldToViewportPoint({0, 5.0f * std::tan(glm::radians(30.0f)), 5}).y, 1.0f, 1e-4f);
}

TEST(CameraView, LevelCameraSeesTheOriginInTheMiddle) {
    const CameraView view = LevelCamera();
    const glm::vec3 origin = view.WorldToViewportPoint({0, 0, 0});
    EXPECT_NEAR(origin.x, 0.5f, 1e-4f);
    EXPECT_NEAR(origin.y, 0.5f, 1e-4f);
    // Depth is distance along the forward axis; the origin lies on that axis, so it equals the
    // full distance sqrt(10² + 10²), about 14.14.
    EXPECT_NEAR(origin.z, std::sqrt(200.0f), 1e-3f);
    EXPECT_GT(view.WorldToViewportPoint({0, 0, 3}).y, 0.5f) << "further along the ground is higher on screen";
}

TEST(CameraView, ScreenPointsRoundTripThroughTheGround) {
    const CameraView view = LevelCamera();
    const std::array<glm::vec3, 4> points{{{0, 0, 0}, {3, 0, 2}, {-4, 0, -1}, {2, 0.5f, 6}}};
    for (const glm::vec3& p : points) {
        const glm::vec3 screen = view.WorldToScreenPoint(p);
        // The plane is put at the point's own height, because a screen position fixes only a ray;
        // the last point, at y = 0.5, would miss its target on the ground plane.
        const auto ground = view.ScreenToGroundPoint({screen.x, screen.y}, p.y);
        ASSERT_TRUE(ground.has_value());
        EXPECT_NEAR(glm::distance(*ground, p), 0.0f, 1e-3f);
        const glm::vec3 back = view.ViewportToWorldPoint(view.WorldToViewportPoint(p));
        EXPECT_NEAR(glm::distance(back, p), 0.0f, 1e-3f);
    }
}

TEST(CameraView, GroundIsNotHitAboveTheHorizonOrWhenLookingLevel) {
    // Even the top row looks down, 45 - 30 = 15 degrees below level, so it can't reach a plane at
    // 20 from a camera at 10.
    EXPECT_FALSE(LevelCamera().ScreenToGroundPoint({640.0f, 719.0f}, 20.0f).has_value()) << "plane above the camera";
    const CameraView level = CameraView::Make({0, 1, 0}, glm::quat(1, 0, 0, 0), 60.0f, 0.3f, 100.0f, SCREEN);
    // The centre ray runs parallel to the ground and the one at y = 700 climbs; only the ray near
    // the bottom edge descends to it.
    EXPECT_FALSE(level.ScreenToGroundPoint({640.0f, 360.0f}).has_value());
    EXPECT_FALSE(level.ScreenToGroundPoint({640.0f, 700.0f}).has_value());
    EXPECT_TRUE(level.ScreenToGroundPoint({640.0f, 10.0f}).has_value());
}

TEST(CameraView, BoundsAgainstTheFrustum) {
    const CameraView view = LevelCamera();
    struct Case { const char* Name; Bounds Box; bool Visible; };
    // At the origin's depth of 14.14 the half-width seen is 14.14 * tan(30°) * 16/9, about 14.5.
    // So x = 80 is outside, while the box from -30 to -10 crosses the left edge. The far box sits
    // at depth (710 + 720) * 0.71, about 1011, past 1000.
    const std::array<Case, 6> cases{{
        {"at the focus", {{0, 0, 0}, {0.5f, 0.5f, 0.5f}}, true},
        {"far to the side", {{80, 0, 0}, {0.5f, 0.5f, 0.5f}}, false},
        {"behind the camera", {{0, 10, -30}, {1, 1, 1}}, false},
        {"beyond the far plane", {{0, -700, 710}, {1, 1, 1}}, false},
        {"straddling the left edge", {{-20, 0, 0}, {10, 0.5f, 0.5f}}, true},
        {"huge box around everything", {{0, 0, 0}, {1e4f, 1e4f, 1e4f}}, true},
    }};
    for (const Case& c : cases) EXPECT_EQ(view.IsVisible(c.Box), c.Visible) << c.Name;
}

TEST(CameraView, BadParametersAreClampedNotPoisoned) {
    const CameraView view = CameraView::Make({0, 0, 0}, glm::quat(1, 0, 0, 0), std::nanf(""), -1.0f, -5.0f, {0.0f, 0.0f});
    const glm::vec3 p = view.WorldToViewportPoint({0, 0, 5});
    EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z));
    EXPECT_NEAR(p.x, 0.5f, 1e-4f);
}

TEST(Bounds, TransformedBoxEnclosesTheRotatedCube) {
    const glm::mat4 m = glm::rotate(glm::translate(glm::mat4(1.0f), {5, 0, 0}), glm::radians(45.0f), glm::vec3(0, 1, 0));
    const Bounds b = Bounds{{0, 0, 0}, {0.5f, 0.5f, 0.5f}}.Transformed(m);
    // The matrix turns the cube first and then moves it, so the centre lands at x = 5. The
    // half-width becomes 0.5 * cos 45° + 0.5 * sin 45° = 0.707, and the height is untouched by a
    // turn about Y.
    EXPECT_NEAR(b.Center.x, 5.0f, 1e-5f);
    EXPECT_NEAR(b.Extents.x, std::sqrt(0.5f), 1e-5f);
    EXPECT_NEAR(b.Extents.y, 0.5f, 1e-5f);
}

}  // namespace
}  // namespace engine
