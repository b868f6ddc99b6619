/*
 * Turns images, rectangles and text into textured quads queued in memory, then draws the queue in
 * one pass. The draw calls pick a texture page, open or extend a batch through BeginBatch, and
 * append four vertices per shape. BeginBatch has to run before an emitter, because the emitters
 * count their quads on the last batch. Clip rectangles are referred to by index, so they stay in
 * the list after being popped until the queue is cleared. Flush uploads the vertices, issues one
 * GL draw for each batch with something visible in it, and empties the queue for the next frame.
 */
#include "engine/render/CanvasRenderer.h"

#include "engine/core/Debug.h"
#include "engine/render/GlyphAtlas.h"
#include "engine/render/Renderer.h"
#include "engine/render/Shader.h"

#include <epoxy/gl.h>
#include <glm/gtc/matrix_transform.hpp>

#include <algorithm>
#include <cmath>
#include <cstddef>

namespace engine {

namespace {

constexpr float PI = 3.14159265358979f;

// NaN and infinity become 0, so a broken fill amount hides the image rather than filling it.
float Clamp01(float v) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : 0.0f; }

// Fits a width:height proportion into an area, centred.
Rect FitAspect(const Rect& area, glm::vec2 pixelSize) {
    // The negated comparisons also reject NaN, so the divisions below get positive sizes. An
    // unusable sprite size leaves the area as it was.
    if (!(pixelSize.x > 0.0f) || !(pixelSize.y > 0.0f) || area.IsEmpty()) return area;
    const float spriteAspect = pixelSize.x / pixelSize.y;
    const float areaAspect = area.Width / area.Height;
    Rect fitted = area;
    // The side that would overflow is limited and the slack split evenly. A 64x64 sprite in a
    // 200x100 area has aspect 1 against 2, so the width becomes 100 and X moves right by 50.
    if (spriteAspect > areaAspect) {
        fitted.Height = area.Width / spriteAspect;
        fitted.Y += (area.Height - fitted.Height) * 0.5f;
    } else {
        fitted.Width = area.Height * spriteAspect;
        fitted.X += (area.Width - fitted.Width) * 0.5f;
    }
    return fitted;
}

// The part of an area a horizontal or vertical fill keeps.
Rect FillKeep(const Rect& area, FillMethod method, int origin, float amount) {
    // Other methods keep the whole area, which is what a radial fill at full amount relies on when
    // DrawImage sends it here.
    Rect keep = area;
    if (method == FillMethod::Horizontal) {
        keep.Width = area.Width * amount;
        // Origin 1 anchors the kept strip to the far edge: 0.25 of a 200-wide area at X 0 keeps
        // 150 to 200. Other origin values fill from the near edge.
        if (origin == 1) keep.X = area.XMax() - keep.Width;
    } else if (method == FillMethod::Vertical) {
        keep.Height = area.Height * amount;
        if (origin == 1) keep.Y = area.YMax() - keep.Height;
    }
    return keep;
}

// Point where a ray from the centre at angle theta leaves the rectangle.
glm::vec2 EdgePoint(const Rect& area, float theta) {
    const glm::vec2 c = area.Center();
    const float hw = area.Width * 0.5f, hh = area.Height * 0.5f;
    const float dx = std::cos(theta), dy = std::sin(theta);
    // Distance along the ray to the vertical sides. A nearly vertical ray does not reach them, so
    // a huge value stands in for dividing by almost zero and the other axis wins the min below.
    const float tx = std::abs(dx) > 1e-6f ? hw / std::abs(dx) : 1e30f;
    const float ty = std::abs(dy) > 1e-6f ? hh / std::abs(dy) : 1e30f;
    const float t = std::min(tx, ty);
    return {c.x + dx * t, c.y + dy * t};
}

}  // namespace

// Records the vertex format in the vertex array. The buffer must be bound before the attribute
// pointers are set, since each pointer captures the buffer bound at that moment. No storage is
// allocated here; Flush does that on first use.
CanvasRenderer::CanvasRenderer() {
    glGenVertexArrays(1, &vao);
    glGenBuffers(1, &vbo);
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    glEnableVertexAttribArray(0);
    glVertexAttribPointer(0, 3, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, Position)));
    glEnableVertexAttribArray(1);
    glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, Uv)));
    glEnableVertexAttribArray(2);
    // Normalised bytes reach the shader as floats, so 255 reads as 1.0, matching the packing in
    // PackColor.
    glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(offsetof(Vertex, Rgba)));
    glBindVertexArray(0);
}

CanvasRenderer::~CanvasRenderer() {
    glDeleteBuffers(1, &vbo);
    glDeleteVertexArrays(1, &vao);
}

// Compares with the last batch alone, which preserves painting order: pages A, B, A give three
// batches, because merging the two A runs would move one across B. Clips are compared by index, so
// pushing an equal rectangle again still starts a new batch.
void CanvasRenderer::BeginBatch(Texture* page) {
    const int clip = clipStack.empty() ? -1 : clipStack.back();
    if (!batches.empty() && batches.back().Page == page && batches.back().ClipIndex == clip) return;
    Batch batch;
    batch.Page = page;
    batch.ClipIndex = clip;
    // Both quads and triangles take four vertices, so the vertex count divided by 4 is the index
    // of the next quad.
    batch.First = static_cast<int>(vertices.size() / 4);
    batches.push_back(batch);
}

// Takes uv as bottom-left then top-right. Corners are stored counter-clockwise from bottom-left,
// the order the shared 0 1 2, 0 2 3 indices expect.
void CanvasRenderer::EmitQuad(Rect a, glm::vec4 uv, uint32_t rgba) {
    const Vertex bl{{a.X, a.Y, 0.0f}, {uv.x, uv.y}, rgba};
    const Vertex br{{a.XMax(), a.Y, 0.0f}, {uv.z, uv.y}, rgba};
    const Vertex tl{{a.X, a.YMax(), 0.0f}, {uv.x, uv.w}, rgba};
    const Vertex tr{{a.XMax(), a.YMax(), 0.0f}, {uv.z, uv.w}, rgba};
    vertices.insert(vertices.end(), {bl, br, tr, tl});
    batches.back().Count += 1;
}

// Cuts on the CPU and moves the texture coordinates with the edges, so a partly filled picture is
// cropped instead of squeezed. Keeping the left 25 of a 100-wide area ends u a quarter of the way
// across.
void CanvasRenderer::EmitQuadCut(Rect area, glm::vec4 uv, uint32_t rgba, const Rect& keep) {
    const Rect cut = Rect::Intersect(area, keep);
    // Must precede the interpolation, which divides by the area's width and height. The batch may
    // then stay at zero quads, which Flush skips.
    if (cut.IsEmpty() || area.IsEmpty()) return;
    auto u = [&](float x) { return uv.x + (uv.z - uv.x) * (x - area.X) / area.Width; };
    auto v = [&](float y) { return uv.y + (uv.w - uv.y) * (y - area.Y) / area.Height; };
    EmitQuad(cut, {u(cut.X), v(cut.Y), u(cut.XMax()), v(cut.YMax())}, rgba);
}

// Maps each corner's position within the area to the same proportion of the uv rectangle, so
// neighbouring triangles join without a jump in the picture. The area must have non-zero width and
// height.
void CanvasRenderer::EmitTriangle(glm::vec2 a, glm::vec2 b, glm::vec2 c, const Rect& area, glm::vec4 uv, uint32_t rgba) {
    auto at = [&](glm::vec2 p) {
        const float s = (p.x - area.X) / area.Width, t = (p.y - area.Y) / area.Height;
        return Vertex{{p.x, p.y, 0.0f}, {uv.x + (uv.z - uv.x) * s, uv.y + (uv.w - uv.y) * t}, rgba};
    };
    // A triangle is a quad whose last two corners meet, so every draw shares the quad indices.
    const Vertex last = at(c);
    vertices.insert(vertices.end(), {at(a), at(b), last, last});
    batches.back().Count += 1;
}

// Splits the area into a 3x3 grid whose corner cells have the border sizes while the middle row
// and column stretch. Cells pass through EmitQuadCut, so zero-size ones vanish and a linear fill
// cuts across the grid as a whole.
void CanvasRenderer::EmitSliced(const Rect& area, const ResolvedSprite& sprite, const glm::vec4& border, float ppu,
                                uint32_t rgba, const Rect& keep) {
    const float scale = std::isfinite(ppu) && ppu > 0.0f ? ppu : 1.0f;
    float left = border.x * scale, bottom = border.y * scale, right = border.z * scale, top = border.w * scale;
    // Borders wider than the area shrink together, as a phone's nine-slice does.
    if (left + right > area.Width && left + right > 0.0f) {
        // With borders of 30 and 10 in a 20-wide area, k is 0.5, giving 15 and 5. They then meet
        // exactly and the middle column has no width.
        const float k = area.Width / (left + right);
        left *= k;
        right *= k;
    }
    if (bottom + top > area.Height && bottom + top > 0.0f) {
        const float k = area.Height / (bottom + top);
        bottom *= k;
        top *= k;
    }
    const glm::vec4 suv = sprite.Uv;   // u0, v0 (top), u1, v1 (bottom)
    // Texture distance per sprite pixel. The texture cuts below use the unscaled border, so a
    // scaled or shrunk border still shows its full strip of the picture.
    const float du = (suv.z - suv.x) / std::max(sprite.PixelSize.x, 1.0f);
    const float dv = (suv.w - suv.y) / std::max(sprite.PixelSize.y, 1.0f);
    const float xs[4] = {area.X, area.X + left, area.XMax() - right, area.XMax()};
    const float ys[4] = {area.Y, area.Y + bottom, area.YMax() - top, area.YMax()};
    const float us[4] = {suv.x, suv.x + border.x * du, suv.z - border.z * du, suv.z};
    // Runs from the bottom v to the top v because ys climbs from the bottom edge, while the
    // sprite's uv stores its top first.
    const float vs[4] = {suv.w, suv.w - border.y * dv, suv.y + border.w * dv, suv.y};
    for (int row = 0; row < 3; ++row) {
        for (int column = 0; column < 3; ++column) {
            const Rect cell{xs[column], ys[row], xs[column + 1] - xs[column], ys[row + 1] - ys[row]};
            EmitQuadCut(cell, {us[column], vs[row], us[column + 1], vs[row + 1]}, rgba, keep);
        }
    }
}

// Builds a pie from triangles that share the area's centre. Angles grow counter-clockwise with y
// up, so a clockwise sweep walks them downwards.
void CanvasRenderer::EmitRadial(const Rect& area, glm::vec4 uv, uint32_t rgba, int origin, float amount, bool clockwise) {
    static constexpr float START_ANGLE[4] = {-PI * 0.5f, 0.0f, PI * 0.5f, PI};   // bottom, right, top, left
    const float start = START_ANGLE[std::clamp(origin, 0, 3)];
    const float sweep = amount * 2.0f * PI * (clockwise ? -1.0f : 1.0f);
    // Corner directions split the sweep so every piece is a triangle with straight edges.
    const float cornerAngle = std::atan2(area.Height, area.Width);
    float corners[4] = {cornerAngle, PI - cornerAngle, PI + cornerAngle, 2.0f * PI - cornerAngle};
    float cuts[16];   // start, end and each corner at most once per turn tried
    int cutCount = 0;
    cuts[cutCount++] = 0.0f;
    for (float corner : corners) {
        for (float turn = -2.0f * PI; turn <= 2.0f * PI; turn += 2.0f * PI) {
            // Measures how far the sweep travels before reaching this corner; trying three turns
            // finds it whichever way the angle wraps. In a 200x100 area, a clockwise quarter from
            // the bottom meets the bottom-left corner after about 63 degrees of its 90, giving two
            // triangles.
            const float offset = (corner + turn - start) * (clockwise ? -1.0f : 1.0f);
            if (offset > 0.0f && offset < std::abs(sweep)) cuts[cutCount++] = offset;
        }
    }
    cuts[cutCount++] = std::abs(sweep);
    // Insertion sort: at most six cuts, and GCC 12 misreads std::sort's bounds on a small array.
    for (int i = 1; i < cutCount; ++i) {
        const float value = cuts[i];
        int j = i - 1;
        while (j >= 0 && cuts[j] > value) { cuts[j + 1] = cuts[j]; --j; }
        cuts[j + 1] = value;
    }
    const glm::vec2 centre = area.Center();
    const float direction = clockwise ? -1.0f : 1.0f;
    for (int i = 0; i + 1 < cutCount; ++i) {
        // A sweep ending almost on a corner would otherwise add a sliver with no visible area.
        if (cuts[i + 1] - cuts[i] <= 1e-6f) continue;
        const glm::vec2 a = EdgePoint(area, start + direction * cuts[i]);
        const glm::vec2 b = EdgePoint(area, start + direction * cuts[i + 1]);
        EmitTriangle(centre, a, b, area, uv, rgba);
    }
}

// Settles the texture, tint, shape and fill, then hands over to one emitter. The early returns
// come before BeginBatch, so an invisible image does not split the current batch.
void CanvasRenderer::DrawImage(const ImageDraw& image) {
    if (image.Area.IsEmpty()) return;
    ResolvedSprite sprite;
    const bool hasPicture = image.Picture != nullptr && image.Picture->Resolve(sprite);
    // Without a usable sprite, the white region from the glyph atlas is used. Plain rectangles can
    // therefore share a batch with text on the same page.
    if (!hasPicture) {
        const AtlasRegion& white = GlyphAtlas::Shared().GetWhite();
        sprite.Page = white.Page;
        sprite.Uv = white.Uv;
        sprite.PixelSize = {1.0f, 1.0f};
    }
    if (sprite.Page == nullptr) return;
    const uint32_t rgba = PackColor(image.Tint);
    if ((rgba >> 24) == 0) return;   // fully transparent draws nothing
    const Rect area = image.PreserveAspect && hasPicture && !image.Sliced ? FitAspect(image.Area, sprite.PixelSize)
                                                                          : image.Area;
    const float amount = image.Filled ? Clamp01(image.FillAmount) : 1.0f;
    if (amount <= 0.0f) return;
    BeginBatch(sprite.Page);
    const glm::vec4 quadUv{sprite.Uv.x, sprite.Uv.w, sprite.Uv.z, sprite.Uv.y};   // bottom-left, top-right
    // A full circle falls through to the ordinary path, where it needs a single quad and can still
    // be nine-sliced.
    if (image.Filled && image.Method == FillMethod::Radial360 && amount < 1.0f) {
        EmitRadial(area, quadUv, rgba, image.FillOrigin, amount, image.Clockwise);
        return;
    }
    const Rect keep = image.Filled ? FillKeep(area, image.Method, image.FillOrigin, amount) : area;
    if (image.Sliced && hasPicture && image.Picture->HasBorder()) {
        EmitSliced(area, sprite, image.Picture->GetBorder(), image.PixelsPerUnitMultiplier, rgba, keep);
    } else {
        EmitQuadCut(area, quadUv, rgba, keep);
    }
}

void CanvasRenderer::DrawRect(const Rect& area, const Color& tint) {
    ImageDraw draw;
    draw.Area = area;
    draw.Tint = tint;
    DrawImage(draw);
}

// Lays the text out again on each call and uses the area for its size and corner; it pushes no
// clip rectangle for it.
void CanvasRenderer::DrawText(std::span<const TextRun> runs, const TextSettings& settings, const Rect& area) {
    const TextLayout layout = LayoutText(runs, settings, area.Size());
    DrawTextLayout(layout, area.Min());
}

void CanvasRenderer::DrawTextLayout(const TextLayout& layout, glm::vec2 origin, float alpha) {
    GlyphAtlas& atlas = GlyphAtlas::Shared();
    // Starts the layout on a whole pixel, so a box at a fractional position does not shift its
    // glyphs by part of a pixel.
    origin = glm::round(origin);
    for (const PlacedGlyph& glyph : layout.Glyphs) {
        const GlyphImage& image = glyph.EmojiId != 0 ? atlas.GetEmoji(glyph.EmojiId)
                                                     : atlas.GetTextGlyph(glyph.Style, glyph.PixelSize, glyph.Codepoint);
        if (image.Region.Page == nullptr) continue;
        Color tint = glyph.Tint;
        tint.a *= alpha;
        if (glyph.EmojiId != 0) tint = {1.0f, 1.0f, 1.0f, tint.a};   // emoji keep their own colours
        const uint32_t rgba = PackColor(tint);
        if ((rgba >> 24) == 0) continue;
        const glm::vec2 size = glm::vec2(image.Region.Size) * glyph.Scale;
        // The image hangs down from its ascent above the baseline. With origin 100, baseline 20,
        // ascent 101 and scale 0.25 the top is 145.25, and an image 128 high then starts at
        // 113.25.
        const float top = origin.y + glyph.Baseline + image.Ascent * glyph.Scale;
        const Rect quad{origin.x + glyph.X, top - size.y, size.x, size.y};
        const glm::vec4 uv = image.Region.Uv;
        BeginBatch(image.Region.Page);
        EmitQuad(quad, {uv.x, uv.w, uv.z, uv.y}, rgba);
    }
}

void CanvasRenderer::PushClipRect(const Rect& area) {
    Rect clip = area;
    // Intersecting with the enclosing clip, itself already intersected, means the top entry alone
    // describes the full nesting.
    if (!clipStack.empty()) clip = Rect::Intersect(clips[static_cast<size_t>(clipStack.back())], area);
    clips.push_back(clip);
    clipStack.push_back(static_cast<int>(clips.size()) - 1);
}

void CanvasRenderer::PopClipRect() {
    if (clipStack.empty()) {
        Debug::LogError("Error: PopClipRect without a matching PushClipRect");
        return;
    }
    // Removes the index and leaves the rectangle in clips, because queued batches still refer to
    // it.
    clipStack.pop_back();
}

void CanvasRenderer::Flush(Shader& shader, glm::ivec2 targetSize) {
    lastDrawCalls = 0;
    if (!clipStack.empty()) {
        Debug::LogErrorFormat("Error: {} clip rectangles were pushed and never popped this frame", clipStack.size());
    }
    if (vertices.empty() || targetSize.x <= 0 || targetSize.y <= 0) {
        // The queue is dropped even when nothing can be drawn, so it does not pile up into the
        // next frame.
        Clear();
        return;
    }
    glBindVertexArray(vao);
    glBindBuffer(GL_ARRAY_BUFFER, vbo);
    const size_t bytes = vertices.size() * sizeof(Vertex);
    if (bytes > vboCapacity) {
        // At least doubles on growth, so a slowly growing interface does not reallocate each
        // frame. From 1000 bytes, a need for 1100 allocates 2000.
        vboCapacity = std::max(bytes, vboCapacity * 2);
        glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vboCapacity), nullptr, GL_STREAM_DRAW);
    }
    glBufferSubData(GL_ARRAY_BUFFER, 0, static_cast<GLsizeiptr>(bytes), vertices.data());
    // Must follow binding the vertex array, which is where GL stores the index buffer binding.
    BindQuadIndices(static_cast<int>(vertices.size() / 4));

    shader.Use();
    shader.SetMat4("uViewProjection", glm::ortho(0.0f, static_cast<float>(targetSize.x), 0.0f,
                                                 static_cast<float>(targetSize.y), -1.0f, 1.0f));
    shader.SetInt("uTexture", 0);
    glActiveTexture(GL_TEXTURE0);
    // Order in the queue decides what lies on top, so depth neither tests nor records these quads.
    glDisable(GL_DEPTH_TEST);
    glDepthMask(GL_FALSE);
    glDisable(GL_CULL_FACE);
    glEnable(GL_BLEND);
    // Colour uses straight alpha, while the alpha channel accumulates coverage with a factor of
    // one.
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    for (const Batch& batch : batches) {
        if (batch.Count == 0) continue;
        if (batch.ClipIndex >= 0) {
            const Rect& clip = clips[static_cast<size_t>(batch.ClipIndex)];
            if (clip.IsEmpty()) continue;
            glEnable(GL_SCISSOR_TEST);
            // Rounds outwards to whole pixels, so partly covered edge pixels stay visible: 10.2 to
            // 20.7 becomes 10 to 21.
            const int x0 = static_cast<int>(std::floor(clip.X)), y0 = static_cast<int>(std::floor(clip.Y));
            const int x1 = static_cast<int>(std::ceil(clip.XMax())), y1 = static_cast<int>(std::ceil(clip.YMax()));
            glScissor(x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0));
        } else {
            glDisable(GL_SCISSOR_TEST);
        }
        glBindTexture(GL_TEXTURE_2D, batch.Page->GetId());
        // Six indices per quad, with the offset in bytes: a batch starting at quad 10 begins at
        // byte 240.
        glDrawElements(GL_TRIANGLES, batch.Count * 6, GL_UNSIGNED_INT,
                       reinterpret_cast<void*>(static_cast<uintptr_t>(batch.First) * 6 * sizeof(uint32_t)));
        ++lastDrawCalls;
    }
    glDisable(GL_SCISSOR_TEST);
    glBindVertexArray(0);
    Clear();
}

// Forwards to the running Renderer, which holds the index buffer; when there is none, the call
// does nothing.
void BindQuadIndices(int quadCount) {
    if (Renderer* renderer = Renderer::Find()) renderer->BindQuadIndices(quadCount);
}

// Vectors keep their capacity when cleared, so later frames reuse the memory. Emptying the clip
// stack also stops an unmatched push from clipping the next frame.
void CanvasRenderer::Clear() {
    vertices.clear();
    batches.clear();
    clips.clear();
    clipStack.clear();
}

}  // namespace engine
