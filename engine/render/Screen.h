#pragma once
// The size of the surface the game draws on, in drawable pixels (what a phone calls the
// screen). The window updates it every frame; a run without a window keeps the default.
#include <glm/glm.hpp>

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

private:
    static inline int width = DEFAULT_WIDTH;
    static inline int height = DEFAULT_HEIGHT;
    static inline float dpi = DEFAULT_DPI;
};

}  // namespace engine
