#pragma once
// Rendering for a running program: the renderer on the window's GL context, the world pass,
// and the frame hook at FrameStage::Render. Frames are drawn when there is a visible window,
// or headless when a screenshot was requested; otherwise the hook skips them.
#include <glm/glm.hpp>

namespace engine {

class Window;
class Renderer;

class RenderSystem {
public:
    // False (logged) when the renderer can't be made. headless: the window is only a GL context.
    static bool Start(Window* window, bool headless, glm::ivec2 frameSize = {0, 0});
    static void Stop();
    static bool IsRunning();
    // Whether the frame hook draws this frame.
    static bool ShouldRenderFrame();
    // Headless, draw every frame all the same (a driver script that takes shots of any frame).
    static void SetDrawHeadless(bool draw);
};

}  // namespace engine
