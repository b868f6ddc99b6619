#pragma once
// Keeps its RectTransform anchored to the screen's safe area (engine::Screen::GetSafeArea), as
// a fraction of the screen, on an object stretched over a root canvas. It follows changes of
// the screen's size and of the insets (a rotated phone, a resized window) in the frame after
// they happen.
#include "engine/core/Component.h"
#include "engine/render/Rect.h"

#include <glm/glm.hpp>

namespace kuvo {

class SafeAreaFitter final : public engine::Component {
public:
    // Sets the anchors now (the builder calls it, so the first layout already fits).
    void Apply();
    // The anchors (min x, min y, max x, max y) that cover `safeArea` on a screen of `screenSize`.
    static glm::vec4 AnchorsFor(const engine::Rect& safeArea, glm::ivec2 screenSize);

    void Update() override;

private:
    glm::ivec2 appliedScreen{0};
    engine::Rect appliedArea;
};

}  // namespace kuvo
