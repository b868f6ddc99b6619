#pragma once
// Owns the GL state of one context: the frame target (an off-screen colour and depth buffer
// the size of the drawable), the shaders and the canvas backend. A frame runs its passes
// in order (the world first, then the canvas toolkit's passes), flushes the canvas, and
// shows the frame in the window. The last frame stays in the target for screenshots.
#include "engine/render/CanvasRenderer.h"
#include "engine/render/Color.h"
#include "engine/render/Shader.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

namespace engine {

class Window;

// Pass orders: the world draws at WORLD_PASS, canvases at CANVAS_PASS and above.
inline constexpr int WORLD_PASS = 0;
inline constexpr int CANVAS_PASS = 100;

struct FrameStats {
    int WorldDrawCalls = 0;
    int CanvasDrawCalls = 0;
    int MeshesDrawn = 0;
    int SpritesDrawn = 0;
};

class Renderer {
public:
    // Makes the renderer for the current GL context; window may be null (the frame is then
    // only kept for reading back). Null, with the reason logged, when the shaders fail.
    static Renderer* Create(Window* window, glm::ivec2 frameSize = {0, 0});
    static Renderer* Find();           // null when there is none
    static void Destroy();             // releases every GL resource, atlases included

    // Draws one frame of the given size (the window's drawable size when 0).
    void RenderFrame();
    glm::ivec2 GetFrameSize() const { return frameSize; }
    void SetFrameSize(glm::ivec2 size);           // used when there is no window
    const Color& GetClearColor() const { return clearColor; }
    void SetClearColor(const Color& color) { clearColor = color; }

    // Passes run in ascending order each frame; returns an id for RemovePass.
    using Pass = std::function<void(Renderer&)>;
    int AddPass(int order, Pass pass);
    void RemovePass(int id);

    CanvasRenderer& GetCanvas() { return *canvas; }
    Shader& GetSpriteShader() { return spriteShader; }
    Shader& GetMeshShader() { return meshShader; }
    FrameStats& GetStats() { return stats; }
    // Binds the shared quad index buffer (see engine::BindQuadIndices), growing it as needed.
    void BindQuadIndices(int quadCount);
    int64_t GetFramesRendered() const { return framesRendered; }

    // The last frame's pixels as RGBA, rows top to bottom (image order). False before the first frame.
    bool ReadFramePixels(std::vector<uint8_t>& rgba, glm::ivec2& size) const;
    // One pixel of the last frame, (0, 0) at the bottom-left. Transparent black outside the frame.
    glm::u8vec4 ReadPixel(int x, int y) const;

    ~Renderer();

private:
    Renderer() = default;
    bool Initialise(Window* window, glm::ivec2 size);
    void EnsureTarget(glm::ivec2 size);
    void Present();

    struct PassEntry { int Id; int Order; Pass Run; };
    Window* window = nullptr;
    std::unique_ptr<CanvasRenderer> canvas;
    Shader spriteShader;
    Shader meshShader;
    std::vector<PassEntry> passes;
    int nextPassId = 1;
    glm::ivec2 frameSize{0};
    glm::ivec2 targetSize{0};
    unsigned framebuffer = 0;
    unsigned colorBuffer = 0;
    unsigned depthBuffer = 0;
    unsigned quadIndexBuffer = 0;
    int quadIndexCapacity = 0;
    Color clearColor{0.0f, 0.0f, 0.0f, 1.0f};
    FrameStats stats;
    int64_t framesRendered = 0;
};

}  // namespace engine
