/*
 * Steers the level camera through its rig and then corrects the result. Initialize records the
 * player and adds it to the target group; from then on LateUpdate holds the camera's x and z
 * inside a rectangle taken from the map, retrying each frame until the map can supply it. Zooms
 * are tweens on the rig's minimum field of view, and a level-up also raises the level that the
 * map's border offsets depend on. Level-ups and shakes arrive as messages while the component is
 * enabled. The on-screen checks are static and work without an instance, using the main camera.
 */
#include "game/level/CameraGroupController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "engine/driver/StateDump.h"
#include "engine/messaging/Messenger.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/render/RenderComponent.h"
#include "engine/tween/Tweens.h"
#include "game/core/events/MessageKeys.h"
#include "game/level/MapController.h"

#include <algorithm>

namespace kuvo {
namespace {

// This delay is used by the start zoom and by both forms of the level-up zoom.
constexpr float START_ZOOM_DELAY = 0.1f;
constexpr float START_ZOOM_SECONDS = 0.3f;
constexpr float LEVEL_UP_ZOOM_SECONDS = 0.4f;

// Falls back to the engine's main camera when there is no controller or its camera handle is
// empty.
engine::Camera* SceneCamera() {
    if (CameraGroupController* group = CameraGroupController::Instance())
        if (engine::Camera* camera = group->mainCamera.Resolve()) return camera;
    return engine::Camera::FindMain();
}

// The lower bound wins when the interval is empty: a map narrower than the insets pins the camera there.
float ClampLowFirst(float value, float low, float high) { return std::max(low, std::min(value, high)); }

}  // namespace

void CameraGroupController::Awake() { instance = engine::Handle<CameraGroupController>(this); }

void CameraGroupController::OnDestroy() {
    // A controller that woke later may already have taken the slot, and its entry must survive
    // this one's end.
    if (instance.Resolve() == this) instance.Reset();
}

void CameraGroupController::OnEnable() {
    levelUpHeard =
        engine::Messenger::AddListener(MessageKeys::ON_LEVEL_UP, *this, [this](float fov) { OnLevelUp(fov); });
    shakeHeard = engine::Messenger::AddListener(MessageKeys::CAMERA_SHAKE, *this, [this](float s) { CameraShake(s); });
    // The section captures a handle, so a dump taken after the controller or its camera is gone
    // adds no fields.
    dumpSection = engine::StateDump::AddSection(
        "camera", [self = engine::Handle<CameraGroupController>(this)](engine::StateDump::Json& out) {
            const CameraGroupController* group = self.Resolve();
            const engine::Camera* camera = group != nullptr ? group->mainCamera.Resolve() : nullptr;
            if (camera == nullptr) return;
            const glm::vec3 p = camera->GetTransform().GetPosition();
            out["position"] = {{"x", p.x}, {"y", p.y}, {"z", p.z}};
            out["fieldOfView"] = camera->GetFieldOfView();
            out["fieldOfViewMin"] = group->GetFovMin();
            out["shaking"] = group->IsShaking();
            out["level"] = group->CameraLevel;
        });
}

void CameraGroupController::OnDisable() {
    // These three pair with the registrations in OnEnable, which are made anew each time the
    // component is enabled.
    levelUpHeard.Remove();
    shakeHeard.Remove();
    dumpSection.Remove();
    // Leaving the scene ends its zooms; tweens of other scenes (the persistent one) play on.
    if (const engine::Scene* scene = GetScene()) engine::TweenManager::KillByScene(*scene);
    // The shake routines stop with the component: the noise must not stay on.
    SetNoise(false);
}

// ---- Following ----

void CameraGroupController::Initialize(engine::Transform& player) {
    // LateUpdate does no clamping until this is set. If the map isn't built yet, the limit call
    // below changes nothing and LateUpdate repeats it.
    playerTransform = engine::Handle<engine::Transform>(&player);
    currentTarget = GetAddTarget(player, 1.0f, 0.5f);
    SetLimitCameraVector();
}

engine::TargetGroup::Target CameraGroupController::GetAddTarget(engine::Transform& target, float weight, float radius) {
    engine::TargetGroup::Target entry{engine::Handle<engine::Transform>(&target), weight, radius};
    ListTarget.push_back(entry);
    // ListTarget is the master list and replaces the group's targets as a whole, so an entry put
    // straight into the group is lost at the next add. Adding the same transform twice gives two
    // entries.
    if (engine::TargetGroup* group = targetGroup.Resolve()) group->targets = ListTarget;
    return entry;
}

void CameraGroupController::AddTarget(engine::Transform& target, bool switchTarget) {
    engine::TargetGroup::Target entry = GetAddTarget(target, 1.0f, 0.5f);
    // Earlier entries stay in ListTarget, so the group goes on weighing them beside the new one;
    // playerTransform doesn't change either.
    if (switchTarget) currentTarget = entry;
}

// ---- Clamp ----

void CameraGroupController::SetLimitCameraVector() {
    if (!isLimitCameraZone) return;
    const MapController* map = mapController.Resolve();
    const MapGrid* zone = map != nullptr && map->IsBuilt() ? map->GetZoneGrid() : nullptr;
    // Corners 0 and 3 are read below, hence the minimum of four. Each early return keeps the
    // previous rectangle and limitReady as they were.
    if (zone == nullptr || zone->CornerPositions.size() < 4) return;
    const float ix = map->GetBorderCameraOffsetX(1.0f, CameraLevel);
    const float iz = map->GetBorderCameraOffsetY(CameraLevel);
    // Corner 0 has to be the low x and z corner and corner 3 the high one. With corners at (-50,
    // -50) and (50, 50), ix 5 and iz 8, the minimum is (-45, -52) and the maximum (45, 42).
    const glm::vec3& c0 = zone->CornerPositions[0];
    const glm::vec3& c3 = zone->CornerPositions[3];
    // Not symmetric in z: the camera sits behind the player, so the near edge moves in less.
    minMapVector = {c0.x + ix, c0.z - (iz * 0.5f - 2.0f)};
    maxMapVector = {c3.x - ix, c3.z - iz};
    limitReady = true;
}

void CameraGroupController::LateUpdate() {
    if (!isLimitCameraZone || playerTransform.Resolve() == nullptr) return;
    // Once the rectangle is ready it isn't computed again here; OnLevelUp refreshes it.
    if (!limitReady) SetLimitCameraVector();
    if (limitReady) ClampCamera();
}

void CameraGroupController::ClampCamera() {
    engine::Camera* camera = mainCamera.Resolve();
    if (camera == nullptr) return;
    engine::Transform& t = camera->GetTransform();
    glm::vec3 p = t.GetPosition();
    // The insets shrink the rectangle from both sides: x limits of -45 and 45 with an inset of 0.5
    // allow -44.5 to 44.5. The vectors' y member holds world z, and the camera's height is left
    // alone.
    p.x = ClampLowFirst(p.x, minMapVector.x + FOVCamOffsetX, maxMapVector.x - FOVCamOffsetX);
    p.z = ClampLowFirst(p.z, minMapVector.y + FOVCamOffsetY, maxMapVector.y - FOVCamOffsetY);
    t.SetPosition(p);
}

// ---- Zoom ----

float CameraGroupController::GetFovMin() const {
    // Without a rig the minimum reads as 0 and SetFovMin does nothing, so a zoom then runs without
    // effect.
    const engine::CameraRig* rig = followZoom.Resolve();
    return rig != nullptr ? rig->followZoom.fovMin : 0.0f;
}

void CameraGroupController::SetFovMin(float fov) {
    if (engine::CameraRig* rig = followZoom.Resolve()) rig->followZoom.fovMin = fov;
}

void CameraGroupController::SetStartCamera(float camFOV) {
    if (IsCameraSet) return;
    // Set before the tween starts, so a second call during the delay or the zoom is ignored too.
    IsCameraSet = true;
    const engine::Handle<CameraGroupController> self(this);
    // The starting value is read now, at the call, and not when the delay ends.
    engine::Tweens::Float(GetFovMin(), camFOV, START_ZOOM_SECONDS,
                          [self](float v) {
                              if (CameraGroupController* c = self.Resolve()) c->SetFovMin(v);
                          })
        .SetDelay(START_ZOOM_DELAY)
        .SetEase(engine::Ease::Linear)
        .SetTarget(*this)
        .OnComplete([self, camFOV] {
            if (CameraGroupController* c = self.Resolve()) c->SetFovMin(camFOV);
        });
}

void CameraGroupController::OnLevelUp(float camFOV) {
    // Written as a negation so that NaN is refused as well: every comparison with NaN is false,
    // and `camFOV <= 0` would let it through.
    if (!(camFOV > 0.0f)) return;
    // Raised before SetLimitCameraVector below, which passes the level to the map for its border
    // offsets.
    ++CameraLevel;
    const engine::Handle<CameraGroupController> self(this);
    if (!isLimitCameraZone) {
        engine::Tweens::Float(GetFovMin(), camFOV, LEVEL_UP_ZOOM_SECONDS,
                              [self](float v) {
                                  if (CameraGroupController* c = self.Resolve()) c->SetFovMin(v);
                              })
            .SetDelay(START_ZOOM_DELAY)
            .SetEase(engine::Ease::Linear)
            .SetTarget(*this)
            .OnComplete([self, camFOV] {
                if (CameraGroupController* c = self.Resolve()) c->SetFovMin(camFOV);
            });
        return;
    }
    SetLimitCameraVector();
    // The final insets are worked out once, outside the callback. It runs at every step, so adding
    // there would make them grow with the frame rate. From 0 and 0 the default additions give 0.5
    // and 1.0, and the next level-up gives 1.0 and 2.0.
    const float ox = FOVCamOffsetX + additionOffsetX;
    const float oz = FOVCamOffsetY + additionOffsetY;
    // The insets take their new values at the zoom's first step after the delay.
    const auto apply = [self, ox, oz](float fov) {
        CameraGroupController* c = self.Resolve();
        if (c == nullptr) return;
        c->SetFovMin(fov);
        c->FOVCamOffsetX = ox;
        c->FOVCamOffsetY = oz;
    };
    engine::Tweens::Float(GetFovMin(), camFOV, LEVEL_UP_ZOOM_SECONDS, apply)
        .SetDelay(START_ZOOM_DELAY)
        .SetTarget(*this)
        .OnComplete([apply, camFOV] { apply(camFOV); });
}

// ---- Shake ----

void CameraGroupController::SetNoise(bool enabled) {
    if (engine::CameraRig* rig = followZoom.Resolve()) rig->noise.enabled = enabled;
}

bool CameraGroupController::IsShaking() const {
    const engine::CameraRig* rig = followZoom.Resolve();
    return rig != nullptr && rig->noise.enabled;
}

void CameraGroupController::CameraShake(float time) {
    // Only exactly 0 selects the default length.
    if (time == 0.0f) time = shakeTime;
    StartRoutine(ShakeRoutine(time));
}

engine::Routine CameraGroupController::ShakeRoutine(float seconds) {
    SetNoise(true);
    // With one-second shakes started at 0 s and 0.5 s, the first routine ends the noise at 1 s and
    // the second switches it off again at 1.5 s.
    co_await engine::WaitForSeconds(seconds);
    SetNoise(false);
}

// ---- Visibility ----

bool CameraGroupController::IsInCamera(const engine::Transform& target) {
    const engine::Camera* camera = SceneCamera();
    if (camera == nullptr) return false;
    const glm::vec3 v = camera->WorldToViewportPoint(target.GetPosition());
    // A point behind the camera can still project to x and y between 0 and 1, so depth is tested
    // too. Only the transform's position counts: an object whose position is just outside fails
    // even if part of it shows.
    return v.x > 0.0f && v.x < 1.0f && v.y > 0.0f && v.y < 1.0f && v.z > 0.0f;
}

bool CameraGroupController::IsVisibleFrom(const engine::RenderComponent& renderer) {
    const engine::Camera* camera = SceneCamera();
    // Tests the renderer's whole bounds, unlike the single point of IsInCamera.
    return camera != nullptr && camera->IsVisible(renderer.GetBounds());
}

}  // namespace kuvo
