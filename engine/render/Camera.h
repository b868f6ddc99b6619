#pragma once
// A perspective camera on a GameObject: it looks along its transform's forward. The main
// camera is the enabled one tagged "MainCamera" (else the first enabled camera). Cameras
// draw in ascending depth; each clears as its clear flags say.
#include "engine/core/Component.h"
#include "engine/render/CameraView.h"
#include "engine/render/Color.h"

#include <optional>
#include <vector>

namespace engine {

enum class CameraClearFlags : uint8_t { SolidColor, DepthOnly, Nothing };

class Camera : public Component {
public:
    static constexpr const char* MAIN_CAMERA_TAG = "MainCamera";

    ~Camera() override;

    static Camera* FindMain();
    // Enabled cameras of active objects, in ascending depth (ties in the order they were enabled).
    static std::vector<Camera*> GetAllCameras();

    float GetFieldOfView() const { return fieldOfView; }
    void SetFieldOfView(float degrees);          // vertical, clamped to [1, 179]
    float GetNearClipPlane() const { return nearClipPlane; }
    void SetNearClipPlane(float value) { nearClipPlane = value; }
    float GetFarClipPlane() const { return farClipPlane; }
    void SetFarClipPlane(float value) { farClipPlane = value; }
    const Color& GetBackgroundColor() const { return backgroundColor; }
    void SetBackgroundColor(const Color& value) { backgroundColor = value; }
    CameraClearFlags GetClearFlags() const { return clearFlags; }
    void SetClearFlags(CameraClearFlags value) { clearFlags = value; }
    float GetDepth() const { return depth; }
    void SetDepth(float value) { depth = value; }

    // The view as it stands now, at the screen's size.
    CameraView GetView() const;
    glm::vec2 GetPixelSize() const;

    glm::vec3 WorldToViewportPoint(const glm::vec3& world) const { return GetView().WorldToViewportPoint(world); }
    glm::vec3 WorldToScreenPoint(const glm::vec3& world) const { return GetView().WorldToScreenPoint(world); }
    glm::vec3 ViewportToWorldPoint(const glm::vec3& viewport) const { return GetView().ViewportToWorldPoint(viewport); }
    Ray ScreenPointToRay(glm::vec2 screen) const { return GetView().ScreenPointToRay(screen); }
    std::optional<glm::vec3> ScreenToGroundPoint(glm::vec2 screen, float groundHeight = 0.0f) const {
        return GetView().ScreenToGroundPoint(screen, groundHeight);
    }
    bool IsVisible(const Bounds& bounds) const { return GetView().IsVisible(bounds); }

    void OnEnable() override;
    void OnDisable() override;

private:
    float fieldOfView = 60.0f;
    float nearClipPlane = 0.3f;
    float farClipPlane = 1000.0f;
    Color backgroundColor{0.19f, 0.30f, 0.47f, 1.0f};
    CameraClearFlags clearFlags = CameraClearFlags::SolidColor;
    float depth = -1.0f;
};

}  // namespace engine
