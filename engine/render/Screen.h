#pragma once
// The size of the surface the game draws on, in drawable pixels (what a phone calls the
// screen). The window updates it every frame; a run without a window keeps the default.
#include "engine/render/Rect.h"

#include <glm/glm.hpp>

#include <algorithm>

namespace engine {

class Screen {
public:
    static constexpr int DEFAULT_WIDTH = 1280;
    static constexpr int DEFAULT_HEIGHT = 720;
    static constexpr float DEFAULT_DPI = 96.0f;

    static int GetWidth() { return width; }
    static int GetHeight() { return height; }
    static glm::ivec2 GetSize() { return {width, height}; }
    static float GetDpi() { return dpi; }
    // Non-positive sizes are ignored (a minimised window reports 0).
    static void SetSize(int w, int h) { if (w > 0 && h > 0) { width = w; height = h; } }
    static void SetDpi(float value) { if (value > 0.0f) dpi = value; }

    // The part of the screen that no notch, rounded corner or system bar covers, in drawable
    // pixels (origin bottom-left). A desktop window has none of them, so it is the whole screen
    // unless a device layer or a test sets insets. Insets wider than the screen leave an empty area.
    static Rect GetSafeArea() {
        const float w = static_cast<float>(width), h = static_cast<float>(height);
        const float x = std::min(safeInsets.x, w), y = std::min(safeInsets.y, h);
        return {x, y, std::max(0.0f, w - x - safeInsets.z), std::max(0.0f, h - y - safeInsets.w)};
    }
    // Pixels covered at the left, bottom, right and top edges; negative and NaN values count as 0.
    static glm::vec4 GetSafeAreaInsets() { return safeInsets; }
    static void SetSafeAreaInsets(glm::vec4 leftBottomRightTop) {
        for (int i = 0; i < 4; ++i) safeInsets[i] = leftBottomRightTop[i] > 0.0f ? leftBottomRightTop[i] : 0.0f;
    }

private:
    static inline int width = DEFAULT_WIDTH;
    static inline int height = DEFAULT_HEIGHT;
    static inline float dpi = DEFAULT_DPI;
    static inline glm::vec4 safeInsets{0.0f};
};

}  // namespace engine
