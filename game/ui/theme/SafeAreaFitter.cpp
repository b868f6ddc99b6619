/*
 * Fits a RectTransform to the safe area: Update compares the screen with the values Apply last
 * recorded and calls Apply again once either differs, so an unchanged frame leaves the transform
 * alone.
 */
#include "game/ui/theme/SafeAreaFitter.h"

#include "engine/core/GameObject.h"
#include "engine/render/Screen.h"
#include "engine/ui/RectTransform.h"

namespace kuvo {

// On 2000 pixels across, a safe area from 100 to 1900 gives 0.05 and 0.95; an empty screen would
// divide by zero, so it gets full stretch.
glm::vec4 SafeAreaFitter::AnchorsFor(const engine::Rect& safeArea, glm::ivec2 screenSize) {
    if (screenSize.x <= 0 || screenSize.y <= 0) return {0.0f, 0.0f, 1.0f, 1.0f};
    const glm::vec2 screen(screenSize);
    const glm::vec2 min = glm::clamp(safeArea.Min() / screen, glm::vec2(0.0f), glm::vec2(1.0f));
    const glm::vec2 max = glm::clamp(safeArea.Max() / screen, min, glm::vec2(1.0f));
    return {min.x, min.y, max.x, max.y};
}

void SafeAreaFitter::Apply() {
    auto* rect = dynamic_cast<engine::RectTransform*>(&GetGameObject().GetTransform());
    if (rect == nullptr) return;
    // Recorded after the cast succeeds, since Update takes these as applied.
    appliedScreen = engine::Screen::GetSize();
    appliedArea = engine::Screen::GetSafeArea();
    const glm::vec4 anchors = AnchorsFor(appliedArea, appliedScreen);
    rect->SetAnchors({anchors.x, anchors.y}, {anchors.z, anchors.w});
    rect->SetOffsetMin(glm::vec2(0.0f));
    rect->SetOffsetMax(glm::vec2(0.0f));
}

void SafeAreaFitter::Update() {
    const engine::Rect area = engine::Screen::GetSafeArea();
    const bool same = engine::Screen::GetSize() == appliedScreen && area.X == appliedArea.X &&
                      area.Y == appliedArea.Y && area.Width == appliedArea.Width && area.Height == appliedArea.Height;
    if (!same) Apply();
}

}  // namespace kuvo
