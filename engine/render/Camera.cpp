/*
 * Keeps a process-wide list of enabled cameras and answers which one is main and in what order
 * they draw. OnEnable and OnDisable maintain the list, and the queries filter it again by
 * IsActiveAndEnabled. Projection work is handed to a CameraView built afresh from the transform
 * and the screen size.
 */
#include "engine/render/Camera.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Screen.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

// Enabled cameras in the order they were enabled. Entries leave in OnDisable and in the
// destructor, so none outlives its camera.
std::vector<Camera*>& Enabled() {
    static std::vector<Camera*> cameras;
    return cameras;
}

}  // namespace

Camera::~Camera() { std::erase(Enabled(), this); }

void Camera::OnEnable() {
    auto& cameras = Enabled();
    if (std::find(cameras.begin(), cameras.end(), this) == cameras.end()) cameras.push_back(this);
}

void Camera::OnDisable() { std::erase(Enabled(), this); }

// The earliest enabled camera with the tag wins; null when no camera is active.
Camera* Camera::FindMain() {
    Camera* first = nullptr;
    for (Camera* camera : Enabled()) {
        if (!camera->IsActiveAndEnabled()) continue;
        if (camera->GetGameObject().CompareTag(MAIN_CAMERA_TAG)) return camera;
        if (first == nullptr) first = camera;
    }
    return first;
}

std::vector<Camera*> Camera::GetAllCameras() {
    std::vector<Camera*> cameras;
    for (Camera* camera : Enabled()) {
        if (camera->IsActiveAndEnabled()) cameras.push_back(camera);
    }
    // Stability keeps cameras of equal depth in the order they were enabled.
    std::stable_sort(cameras.begin(), cameras.end(), [](const Camera* a, const Camera* b) { return a->depth < b->depth; });
    return cameras;
}

void Camera::SetFieldOfView(float degrees) {
    // std::clamp would let NaN through, since its comparisons are all false, so the old angle
    // stays.
    if (std::isnan(degrees)) return;
    fieldOfView = std::clamp(degrees, 1.0f, 179.0f);
}

glm::vec2 Camera::GetPixelSize() const { return glm::vec2(Screen::GetSize()); }

CameraView Camera::GetView() const {
    const Transform& t = GetTransform();
    return CameraView::Make(t.GetPosition(), t.GetRotation(), fieldOfView, nearClipPlane, farClipPlane, GetPixelSize());
}

}  // namespace engine
