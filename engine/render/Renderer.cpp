/*
 * Draws each frame into an off-screen target and copies it to the window, if there is one. Create
 * builds the single instance and opens a texture context that Destroy closes. RenderFrame settles
 * the frame size, fits the target to it, clears, runs the passes, flushes the canvas and presents.
 * The framebuffer objects and the quad index buffer are made on first use, and the read-back
 * methods read the target as the last frame left it.
 */
#include "engine/render/Renderer.h"

#include "engine/core/Debug.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/Screen.h"
#include "engine/render/Texture.h"
#include "engine/render/Window.h"

#include <epoxy/gl.h>

#include <algorithm>

namespace engine {

namespace {

std::unique_ptr<Renderer>& Instance() {
    static std::unique_ptr<Renderer> instance;
    return instance;
}

constexpr const char* SPRITE_VERTEX = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
uniform mat4 uViewProjection;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = uViewProjection * vec4(aPosition, 1.0);
})";

// Discarding nearly clear fragments keeps them from writing depth as well as colour; 0.002 is
// about half a step of an 8-bit channel.
constexpr const char* SPRITE_FRAGMENT = R"(#version 330 core
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
out vec4 fragColor;
void main() {
    vec4 c = texture(uTexture, vUv) * vColor;
    if (c.a <= 0.002) discard;
    fragColor = c;
})";

// Boxes and planes, drawn instanced: one model matrix and colour per instance.
constexpr const char* MESH_VERTEX = R"(#version 330 core
layout(location = 0) in vec3 aPosition;
layout(location = 1) in vec3 aNormal;
layout(location = 2) in vec2 aUv;
layout(location = 3) in mat4 aModel;
layout(location = 7) in vec4 aColor;
uniform mat4 uViewProjection;
uniform vec4 uUvRect;
out vec3 vWorld;
out vec2 vUv;
out vec4 vColor;
void main() {
    vec4 world = aModel * vec4(aPosition, 1.0);
    vWorld = world.xyz;
    vUv = mix(uUvRect.xy, uUvRect.zw, aUv);
    vColor = aColor;
    gl_Position = uViewProjection * world;
})";

// Boxes and planes are flat-faced, so the face normal comes from the surface's screen-space
// slope: exact for every scale and cheaper than a normal matrix per vertex.
constexpr const char* MESH_FRAGMENT = R"(#version 330 core
in vec3 vWorld;
in vec2 vUv;
in vec4 vColor;
uniform sampler2D uTexture;
uniform vec3 uLightDirection;
uniform vec3 uCameraPosition;
out vec4 fragColor;
void main() {
    vec3 normal = normalize(cross(dFdx(vWorld), dFdy(vWorld)));
    if (dot(normal, uCameraPosition - vWorld) < 0.0) normal = -normal;
    float diffuse = max(dot(normal, -uLightDirection), 0.0);
    vec4 c = texture(uTexture, vUv) * vColor;
    fragColor = vec4(c.rgb * (0.55 + 0.45 * diffuse), c.a);
})";

}  // namespace

Renderer* Renderer::Create(Window* window, glm::ivec2 size) {
    auto& instance = Instance();
    if (instance) {
        Debug::LogWarning("Renderer::Create: a renderer already exists, keeping it");
        return instance.get();
    }
    // Opened before any shader is built; a failed Initialise closes it again, so a later Create
    // starts afresh.
    Texture::BeginContext();
    std::unique_ptr<Renderer> made(new Renderer());
    if (!made->Initialise(window, size)) {
        Texture::EndContext();
        return nullptr;
    }
    instance = std::move(made);
    return instance.get();
}

Renderer* Renderer::Find() { return Instance().get(); }

void Renderer::Destroy() {
    if (!Instance()) return;
    // Shared atlases and textures are released while the context still counts as live, so
    // EndContext comes last.
    GlyphAtlas::ReleaseShared();
    Texture::ReleaseShared();
    Instance().reset();
    Texture::EndContext();
}

bool Renderer::Initialise(Window* w, glm::ivec2 size) {
    window = w;
    if (!spriteShader.Build("sprite", SPRITE_VERTEX, SPRITE_FRAGMENT)) return false;
    if (!meshShader.Build("mesh", MESH_VERTEX, MESH_FRAGMENT)) return false;
    canvas = std::make_unique<CanvasRenderer>();
    frameSize = size;
    // A missing size falls back to the window's, or without a window to Screen's, which starts at
    // 1280x720.
    if (frameSize.x <= 0 || frameSize.y <= 0) frameSize = window != nullptr ? window->GetDrawableSize() : Screen::GetSize();
    return true;
}

Renderer::~Renderer() {
    canvas.reset();
    if (framebuffer != 0) glDeleteFramebuffers(1, &framebuffer);
    if (colorBuffer != 0) glDeleteRenderbuffers(1, &colorBuffer);
    if (depthBuffer != 0) glDeleteRenderbuffers(1, &depthBuffer);
    if (quadIndexBuffer != 0) glDeleteBuffers(1, &quadIndexBuffer);
}

// The element array binding belongs to the bound vertex array, so callers must bind theirs first.
// The buffer keeps its name when it grows, so vertex arrays that already refer to it stay valid.
void Renderer::BindQuadIndices(int quadCount) {
    if (quadIndexBuffer == 0) glGenBuffers(1, &quadIndexBuffer);
    glBindBuffer(GL_ELEMENT_ARRAY_BUFFER, quadIndexBuffer);
    if (quadCount <= quadIndexCapacity) return;
    // Grows to at least double, so that repeated small increases don't refill it each time: 10
    // quads give 1024, 1025 then give 2048, and 5000 after that give 5000.
    quadIndexCapacity = std::max(quadCount, std::max(quadIndexCapacity * 2, 1024));
    std::vector<uint32_t> indices(static_cast<size_t>(quadIndexCapacity) * 6);
    for (uint32_t q = 0; q < static_cast<uint32_t>(quadIndexCapacity); ++q) {
        const uint32_t v = q * 4;
        // Two triangles share the diagonal from v to v + 2, so corners must be stored in order
        // around the quad. Quad 1 gets 4, 5, 6, 4, 6, 7.
        const uint32_t quad[6] = {v, v + 1, v + 2, v, v + 2, v + 3};
        std::copy(quad, quad + 6, indices.begin() + static_cast<std::ptrdiff_t>(q) * 6);
    }
    glBufferData(GL_ELEMENT_ARRAY_BUFFER, static_cast<GLsizeiptr>(indices.size() * sizeof(uint32_t)), indices.data(),
                 GL_STATIC_DRAW);
}

void Renderer::SetFrameSize(glm::ivec2 size) {
    if (size.x > 0 && size.y > 0) frameSize = size;
}

int Renderer::AddPass(int order, Pass pass) {
    const int id = nextPassId++;
    PassEntry entry{id, order, std::move(pass)};
    // upper_bound places the pass after others of the same order, so equals run as added: with
    // orders 0 and 100 present, a new 0 lands between them.
    auto at = std::upper_bound(passes.begin(), passes.end(), order,
                               [](int o, const PassEntry& e) { return o < e.Order; });
    passes.insert(at, std::move(entry));
    return id;
}

void Renderer::RemovePass(int id) {
    std::erase_if(passes, [id](const PassEntry& e) { return e.Id == id; });
}

void Renderer::EnsureTarget(glm::ivec2 size) {
    // Storage is made anew only when the size changes. This early return binds nothing, so
    // RenderFrame binds the framebuffer itself.
    if (size == targetSize && framebuffer != 0) return;
    if (framebuffer == 0) {
        glGenFramebuffers(1, &framebuffer);
        glGenRenderbuffers(1, &colorBuffer);
        glGenRenderbuffers(1, &depthBuffer);
    }
    glBindRenderbuffer(GL_RENDERBUFFER, colorBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, size.x, size.y);
    glBindRenderbuffer(GL_RENDERBUFFER, depthBuffer);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH_COMPONENT24, size.x, size.y);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colorBuffer);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_ATTACHMENT, GL_RENDERBUFFER, depthBuffer);
    if (glCheckFramebufferStatus(GL_FRAMEBUFFER) != GL_FRAMEBUFFER_COMPLETE) {
        Debug::LogErrorFormat("Error: the frame target {}x{} is incomplete", size.x, size.y);
    }
    targetSize = size;
}

void Renderer::RenderFrame() {
    if (window != nullptr) {
        const glm::ivec2 drawable = window->GetDrawableSize();
        // A minimised window reports 0, so the last good size stays.
        if (drawable.x > 0 && drawable.y > 0) frameSize = drawable;
    }
    // Set before the passes run, so that code they call reads this frame's size from Screen.
    Screen::SetSize(frameSize.x, frameSize.y);
    EnsureTarget(frameSize);
    stats = FrameStats();
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    glViewport(0, 0, frameSize.x, frameSize.y);
    // glClear obeys the scissor box and the depth mask, so state left by the previous frame could
    // keep parts from being cleared.
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_TRUE);
    glClearColor(clearColor.r, clearColor.g, clearColor.b, clearColor.a);
    glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);

    // A pass may add or remove passes; run over a copy of the list.
    const std::vector<PassEntry> running = passes;
    // A pass removed by an earlier one in this loop still runs this time, and one added waits for
    // the next frame.
    for (const PassEntry& pass : running) pass.Run(*this);
    canvas->Flush(spriteShader, frameSize);
    stats.CanvasDrawCalls = canvas->GetLastDrawCallCount();
    // Counted after the passes, so a read-back from inside the first frame still finds nothing to
    // read.
    ++framesRendered;
    Present();
}

void Renderer::Present() {
    if (window == nullptr) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    // Source and destination are the same size, so this copies pixel for pixel.
    glBlitFramebuffer(0, 0, frameSize.x, frameSize.y, 0, 0, frameSize.x, frameSize.y, GL_COLOR_BUFFER_BIT, GL_NEAREST);
    glBindFramebuffer(GL_FRAMEBUFFER, framebuffer);
    window->Swap();
}

bool Renderer::ReadFramePixels(std::vector<uint8_t>& rgba, glm::ivec2& size) const {
    if (framesRendered == 0 || framebuffer == 0) return false;
    size = targetSize;
    const size_t row = static_cast<size_t>(size.x) * 4;
    std::vector<uint8_t> bottomUp(row * static_cast<size_t>(size.y));
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, size.x, size.y, GL_RGBA, GL_UNSIGNED_BYTE, bottomUp.data());
    rgba.resize(bottomUp.size());
    for (int y = 0; y < size.y; ++y) {
        // GL returns the bottom row first, so rows are turned over: with a height of 3, output row
        // 0 comes from source row 2.
        std::copy_n(bottomUp.data() + static_cast<size_t>(size.y - 1 - y) * row, row, rgba.data() + static_cast<size_t>(y) * row);
    }
    return true;
}

glm::u8vec4 Renderer::ReadPixel(int x, int y) const {
    glm::u8vec4 pixel(0);
    // The limits come from targetSize because SetFrameSize may have changed frameSize since the
    // frame was drawn.
    if (framesRendered == 0 || x < 0 || y < 0 || x >= targetSize.x || y >= targetSize.y) return pixel;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, framebuffer);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, &pixel[0]);
    return pixel;
}

}  // namespace engine
