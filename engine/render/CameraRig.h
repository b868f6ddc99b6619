#pragma once
// The camera rig: drives the Camera on its own object from a TargetGroup.
// - Follow: keeps the camera at `followOffset` from the group's centre, looking down by `tilt`
//   degrees (and turned by `yaw`), easing towards that spot with `damping` seconds of lag.
// - FollowZoom: sets the field of view so the group (at least `width` world units across)
//   fills the view, kept within [fovMin, fovMax]; when the two cross, fovMin wins.
// - NoiseChannel: while enabled, shakes the camera by seeded smooth noise, each axis within
//   `amplitude` world units; the same seed gives the same shake.
// The rig steps once per frame after the physics steps and before LateUpdate, so game code may
// clamp the camera in its LateUpdate; the rig starts each frame from where the camera was left
// (less its own shake), so such clamps hold. The first step that finds someone to follow after
// the rig is enabled places the camera at once; later steps ease. All motion runs on scaled time.
#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/render/TargetGroup.h"

#include <glm/glm.hpp>

#include <cstdint>

namespace engine {

class Camera;

struct FollowZoom {
    bool enabled = true;
    float fovMin = 3.0f;     // degrees, vertical
    float fovMax = 60.0f;    // degrees, vertical
    float width = 2.0f;      // world units kept in view at least, > 0
    float damping = 1.0f;    // seconds of lag; 0 snaps
};

struct NoiseChannel {
    bool enabled = false;
    float amplitude = 0.3f;  // world units, per axis
    float frequency = 8.0f;  // noise cycles per second
    uint32_t seed = 1;
};

class CameraRig final : public Component {
public:
    ~CameraRig() override;

    Handle<TargetGroup> follow;            // the group to follow; none: the camera stays put
    glm::vec3 followOffset{0.0f, 10.0f, -8.0f};   // camera position from the group's centre
    float tilt = 50.0f;                    // degrees looking down
    float yaw = 0.0f;                      // degrees about the vertical axis
    float damping = 0.3f;                  // seconds of lag; 0 snaps
    FollowZoom followZoom;
    NoiseChannel noise;

    // One step of the rig (the engine calls it every frame; tests may call it directly).
    void StepRig(float deltaTime);
    // Places the camera on its goal at once (after a level is built, a teleport).
    void SnapToTarget();
    // The shake applied this frame (zero while the noise channel is off).
    glm::vec3 GetNoiseOffset() const { return noiseOffset; }
    // The field of view the zoom asks for now (before damping).
    float ComputeZoomFieldOfView() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    Camera* FindCamera() const;
    glm::vec3 ComputeNoise() const;

    int hookId = 0;
    bool hasFollowed = false;   // eased steps start after the first placement
    glm::vec3 noiseOffset{0.0f};
    double noiseTime = 0.0;
};

}  // namespace engine
