#pragma once
// The game scene's camera: puts the player into the camera rig's target group so the rig
// follows it, keeps the main camera inside a rectangle of the level map, zooms out as the
// character grows, shakes on request, and answers whether things are on screen.
//
// The rig (engine::CameraRig) follows its group and turns the follow-zoom's field-of-view range
// into the camera's view; this component writes only the range's minimum, the group's targets and
// the noise channel's switch. The clamp rectangle comes from the map's outer zone, so it is
// computed once the map is built (and again at each level-up).
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Subscription.h"
#include "engine/driver/DriverRegistration.h"
#include "engine/render/TargetGroup.h"

#include <glm/glm.hpp>
#include <vector>

namespace engine {
class Camera;
class CameraRig;
class RenderComponent;
class Transform;
}  // namespace engine

namespace kuvo {

class MapController;

class CameraGroupController final : public engine::Component {
public:
    // The last one that woke; null once it is gone.
    static CameraGroupController* Instance() { return instance.Resolve(); }

    // ---- Level ----
    // Follows the player (weight 1, radius 0.5) and computes the clamp rectangle when the map is there.
    void Initialize(engine::Transform& player);
    // A new rig target for the transform, appended to the group's list.
    engine::TargetGroup::Target GetAddTarget(engine::Transform& target, float weight, float radius);
    // Adds the transform to the group; with `switchTarget` it becomes the followed player target.
    void AddTarget(engine::Transform& target, bool switchTarget);
    // The start zoom to `camFOV`, once per scene: 0.1 s, then 0.3 s linear.
    void SetStartCamera(float camFOV);
    // A level-up to `camFOV` (ignored when 0 or below): the zoom, a tighter clamp.
    void OnLevelUp(float camFOV);
    // Shakes for `time` seconds (0: shakeTime). Overlapping shakes are not coordinated: each one
    // stops the noise when its own time is over.
    void CameraShake(float time);
    // Recomputes the clamp rectangle from the map's outer zone (nothing until the map is built).
    void SetLimitCameraVector();

    // ---- What is on screen (main camera of the scene) ----
    // The point is strictly inside the viewport and in front of the camera.
    static bool IsInCamera(const engine::Transform& target);
    static bool IsVisibleFrom(const engine::RenderComponent& renderer);

    bool IsShaking() const;
    bool HasCameraLimit() const { return limitReady; }

    // ---- Scene wiring (set by the scene builder) ----
    engine::Handle<engine::Camera> mainCamera;
    engine::Handle<engine::CameraRig> followZoom;  // the rig: follow-zoom and noise channel
    engine::Handle<engine::TargetGroup> targetGroup;
    engine::Handle<MapController> mapController;
    float additionOffsetX = 0.5f;  // added to the clamp insets at each level-up, world units
    float additionOffsetY = 1.0f;
    float shakeTime = 1.0f;  // seconds of a shake asked with 0
    bool isLimitCameraZone = true;

    // ---- State ----
    std::vector<engine::TargetGroup::Target> ListTarget;
    engine::TargetGroup::Target currentTarget;
    engine::Handle<engine::Transform> playerTransform;
    glm::vec2 minMapVector{0.0f};  // world x and z
    glm::vec2 maxMapVector{0.0f};
    float FOVCamOffsetX = 0.0f;
    float FOVCamOffsetY = 0.0f;
    bool IsCameraSet = false;
    int CameraLevel = 0;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    engine::Routine ShakeRoutine(float seconds);
    void SetNoise(bool enabled);
    void SetFovMin(float fov);
    float GetFovMin() const;
    void ClampCamera();

    static inline engine::Handle<CameraGroupController> instance;
    bool limitReady = false;
    engine::Subscription levelUpHeard;
    engine::Subscription shakeHeard;
    engine::DriverRegistration dumpSection;
};

}  // namespace kuvo
