#pragma once
// The 2D drawing backend of the canvas toolkit. Coordinates are drawable pixels with the
// origin at the bottom-left corner and y up. Draws are queued in call order (the toolkit
// calls them in its sorting order), merged into as few GL draws as texture and clipping
// allow, and flushed by the Renderer after the world each frame.
#include "engine/render/Color.h"
#include "engine/render/Rect.h"
#include "engine/render/Sprite.h"
#include "engine/render/TextLayout.h"

#include <glm/glm.hpp>

#include <cstdint>
#include <span>
#include <vector>

namespace engine {

class Shader;

enum class FillMethod : uint8_t { Horizontal, Vertical, Radial360 };
// Fill origins: Horizontal Left 0, Right 1; Vertical Bottom 0, Top 1;
// Radial360 Bottom 0, Right 1, Top 2, Left 3.

struct ImageDraw {
    Rect Area;
    const Sprite* Picture = nullptr;   // null or empty: a plain rectangle of Tint
    Color Tint = Colors::WHITE;
    bool PreserveAspect = false;       // fit the sprite's proportions inside Area, centred
    bool Sliced = false;               // nine-slice with the sprite's borders
    float PixelsPerUnitMultiplier = 1.0f;   // scales the borders of a sliced image
    bool Filled = false;               // horizontal and vertical fills cut sliced images too;
    FillMethod Method = FillMethod::Horizontal;   // a radial fill draws the picture whole
    int FillOrigin = 0;
    float FillAmount = 1.0f;           // [0, 1]
    bool Clockwise = true;             // radial fills
};

struct Vertex {
    glm::vec3 Position;
    glm::vec2 Uv;
    uint32_t Rgba;
};

// Binds (to the bound vertex array) an index buffer of quads (0 1 2, 0 2 3, then +4 for each
// further quad) with room for at least quadCount quads. Needs a current GL context.
void BindQuadIndices(int quadCount);

class CanvasRenderer {
public:
    CanvasRenderer();
    ~CanvasRenderer();
    CanvasRenderer(const CanvasRenderer&) = delete;
    CanvasRenderer& operator=(const CanvasRenderer&) = delete;

    void DrawImage(const ImageDraw& image);
    void DrawRect(const Rect& area, const Color& tint);
    // Lays out and draws in one go; components that draw every frame should keep a
    // TextLayout and use DrawTextLayout.
    void DrawText(std::span<const TextRun> runs, const TextSettings& settings, const Rect& area);
    // Draws a layout made for a box whose bottom-left corner is at origin; alpha multiplies every run's tint.
    void DrawTextLayout(const TextLayout& layout, glm::vec2 origin, float alpha = 1.0f);
    static glm::vec2 MeasureText(std::span<const TextRun> runs, const TextSettings& settings, float maxWidth = 0.0f) {
        return engine::MeasureText(runs, settings, maxWidth);
    }

    // Clipping for scroll views: every draw until the matching PopClipRect is cut to the
    // rectangle (intersected with the enclosing one). Pairs must match within a frame.
    void PushClipRect(const Rect& area);
    void PopClipRect();

    // Renderer internals: draw everything queued on a target of that size, then forget it.
    void Flush(Shader& shader, glm::ivec2 targetSize);
    void Clear();
    int GetQueuedVertexCount() const { return static_cast<int>(vertices.size()); }
    int GetLastDrawCallCount() const { return lastDrawCalls; }

private:
    struct Batch {
        Texture* Page = nullptr;
        int ClipIndex = -1;          // into clips; -1: none
        int First = 0;               // first quad
        int Count = 0;               // quads
    };
    void BeginBatch(Texture* page);
    void EmitQuad(Rect area, glm::vec4 uvBottomLeftTopRight, uint32_t rgba);
    void EmitQuadCut(Rect area, glm::vec4 uv, uint32_t rgba, const Rect& keep);
    void EmitTriangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, const Rect& area, glm::vec4 uv, uint32_t rgba);
    void EmitSliced(const Rect& area, const ResolvedSprite& sprite, const glm::vec4& border, float ppu,
                    uint32_t rgba, const Rect& keep);
    void EmitRadial(const Rect& area, glm::vec4 uv, uint32_t rgba, int origin, float amount, bool clockwise);

    std::vector<Vertex> vertices;
    std::vector<Batch> batches;
    std::vector<Rect> clips;         // every clip rectangle used this frame
    std::vector<int> clipStack;      // indices into clips
    unsigned vao = 0;
    unsigned vbo = 0;
    size_t vboCapacity = 0;
    int lastDrawCalls = 0;
};

}  // namespace engine
