/*
 * Moves a camera after its target group once per frame, through a hook that lives from OnEnable to
 * OnDisable. StepRig removes the previous shake from the position, eases position and field of
 * view towards their goals, then adds fresh shake. noiseOffset must therefore always equal the
 * shake now contained in the transform, or the camera would drift.
 */
#include "engine/render/CameraRig.h"

#include "engine/core/Application.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// A lattice value in [-1, 1] for (seed, axis, cell): a 32-bit integer hash (lowbias32).
float LatticeValue(uint32_t seed, uint32_t axis, int64_t cell) {
    // The upper half of the cell is mixed in separately, so cells that differ only above 32 bits
    // still give different input.
    uint32_t x = seed * 0x9E3779B9u ^ (axis + 1u) * 0x85EBCA6Bu ^ static_cast<uint32_t>(cell) ^
                 static_cast<uint32_t>(static_cast<uint64_t>(cell) >> 32) * 0xC2B2AE35u;
    x ^= x >> 16;
    x *= 0x7FEB352Du;
    x ^= x >> 15;
    x *= 0x846CA68Bu;
    x ^= x >> 16;
    return static_cast<float>(x) / 4294967295.0f * 2.0f - 1.0f;
}

// Smooth 1D value noise: never beyond [-1, 1], since it blends two lattice values.
float ValueNoise(uint32_t seed, uint32_t axis, double t) {
    const double cell = std::floor(t);
    const float f = static_cast<float>(t - cell);
    // Quintic fade: slope and curvature are zero at both ends, so the motion has no kink where
    // cells meet. At t = 2.5, f is 0.5 and s is 0.5, halfway between cells 2 and 3.
    const float s = f * f * f * (f * (f * 6.0f - 15.0f) + 10.0f);
    const auto i = static_cast<int64_t>(cell);
    const float a = LatticeValue(seed, axis, i);
    const float b = LatticeValue(seed, axis, i + 1);
    return a + (b - a) * s;
}

// Share of the way to the goal covered in one step of exponential smoothing.
float SmoothingFactor(float damping, float deltaTime) {
    // Written as a negation so that NaN damping snaps as well.
    if (!(damping > 0.0f)) return 1.0f;
    // The exponential makes easing independent of frame rate: two half steps cover as much as one
    // whole step. With damping 0.3, a step of 0.3 seconds covers about 63% of the way.
    return 1.0f - std::exp(-deltaTime / damping);
}

bool IsFinite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

}  // namespace

CameraRig::~CameraRig() {
    if (hookId != 0) Application::RemoveHook(hookId);
}

void CameraRig::OnEnable() {
    // Makes the next step that has a non-empty group jump to its goal instead of easing from an
    // old position.
    hasFollowed = false;
    if (hookId != 0) return;
    // The hook holds a handle rather than `this`, and checks what it resolves to before each step.
    Handle<CameraRig> self(this);
    hookId = Application::AddHook(FrameStage::BeforeLateUpdate, 0, [self] {
        CameraRig* rig = self.Resolve();
        if (rig != nullptr && rig->IsActiveAndEnabled()) rig->StepRig(Time::DeltaTime());
    });
}

void CameraRig::OnDisable() {
    if (hookId != 0) Application::RemoveHook(hookId);
    hookId = 0;
    // Leave the camera where the follow put it, without the shake.
    GetTransform().SetPosition(GetTransform().GetPosition() - noiseOffset);
    noiseOffset = glm::vec3(0.0f);
}

Camera* CameraRig::FindCamera() const { return GetGameObject().GetComponent<Camera>(); }

// Finds the angle at which `size` fills the view at the offset's distance. A radius of 2 gives
// size 4; the default offset is about 12.8 long, so the result is about 17.8 degrees. A zero
// offset has no such angle and uses fovMax.
float CameraRig::ComputeZoomFieldOfView() const {
    const TargetGroup* group = follow.Resolve();
    const float distance = glm::length(followOffset);
    const float size = std::max({followZoom.width, group != nullptr ? 2.0f * group->GetRadius() : 0.0f, 0.001f});
    float fov = distance > 0.0f ? glm::degrees(2.0f * std::atan(size / (2.0f * distance))) : followZoom.fovMax;
    fov = std::min(fov, followZoom.fovMax);
    return std::max(fov, followZoom.fovMin);
}

glm::vec3 CameraRig::ComputeNoise() const {
    if (!noise.enabled) return glm::vec3(0.0f);
    const float amplitude = std::isfinite(noise.amplitude) ? std::abs(noise.amplitude) : 0.0f;
    // The axis number enters the hash, so the three axes move independently at the same noiseTime.
    return amplitude * glm::vec3(ValueNoise(noise.seed, 0, noiseTime), ValueNoise(noise.seed, 1, noiseTime),
                                 ValueNoise(noise.seed, 2, noiseTime));
}

void CameraRig::StepRig(float deltaTime) {
    if (!std::isfinite(deltaTime) || deltaTime < 0.0f) deltaTime = 0.0f;
    Transform& transform = GetTransform();
    transform.SetEulerAngles({tilt, yaw, 0.0f});

    // Start from where the camera was left, so clamps made after the last step hold.
    glm::vec3 position = transform.GetPosition() - noiseOffset;
    const TargetGroup* group = follow.Resolve();
    if (group != nullptr && !group->IsEmpty()) {
        const bool snap = !hasFollowed;
        hasFollowed = true;
        const glm::vec3 goal = group->GetCenter() + followOffset;
        // A non-finite goal is skipped because each step starts from the last position, so one NaN
        // would stay in the transform for good.
        if (IsFinite(goal)) position += (goal - position) * (snap ? 1.0f : SmoothingFactor(damping, deltaTime));
        if (Camera* camera = FindCamera(); camera != nullptr && followZoom.enabled) {
            const float fov = camera->GetFieldOfView();
            const float toward = snap ? 1.0f : SmoothingFactor(followZoom.damping, deltaTime);
            camera->SetFieldOfView(fov + (ComputeZoomFieldOfView() - fov) * toward);
        }
    }

    const float frequency = std::isfinite(noise.frequency) ? std::max(0.0f, noise.frequency) : 0.0f;
    // noiseTime counts cycles, not seconds, so a changed frequency alters the pace without a jump
    // in the shake. It stands still while noise is off.
    if (noise.enabled) noiseTime += static_cast<double>(deltaTime) * frequency;
    noiseOffset = ComputeNoise();
    transform.SetPosition(position + noiseOffset);
}

// Zero damping makes both smoothing factors 1; without it, a step of zero seconds would cover none
// of the way. Zero time also leaves the noise where it was.
void CameraRig::SnapToTarget() {
    const float savedDamping = damping;
    const float savedZoomDamping = followZoom.damping;
    damping = 0.0f;
    followZoom.damping = 0.0f;
    StepRig(0.0f);
    damping = savedDamping;
    followZoom.damping = savedZoomDamping;
}

}  // namespace engine
