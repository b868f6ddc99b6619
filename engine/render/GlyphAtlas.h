#pragma once
// Glyph and emoji bitmaps baked into atlas pages the first time they are drawn and kept,
// so a frame never rasterises a glyph it has seen before. Needs a current GL context.
#include "engine/render/Atlas.h"
#include "engine/render/FontLibrary.h"

#include <cstdint>
#include <memory>
#include <unordered_map>

namespace engine {

struct GlyphImage {
    AtlasRegion Region;          // Page null: nothing to draw (blank glyph or no font)
    float Ascent = 0.0f;         // pixels from the bitmap's top down to the baseline
};

class GlyphAtlas {
public:
    // Text, emoji and the plain-colour texel share pages, so a canvas of rectangles, labels
    // and emoji icons draws in one batch until the first page is full.
    static constexpr int PAGE_SIZE = 2048;

    static GlyphAtlas& Shared();
    static void ReleaseShared();    // before the GL context goes away

    const GlyphImage& GetTextGlyph(FontStyle style, int pixelSize, uint32_t codepoint);
    const GlyphImage& GetEmoji(uint32_t emojiId);
    // A small opaque white block for untextured draws (uv inset to its inner texels).
    const AtlasRegion& GetWhite();

    // How many bitmaps were rasterised so far (tests check that a second frame adds none).
    int GetBakeCount() const { return bakeCount; }
    int GetPageCount() const { return atlas.GetPageCount(); }

private:
    GlyphAtlas();
    Atlas atlas;
    AtlasRegion white;
    std::unordered_map<uint64_t, GlyphImage> textGlyphs;
    std::unordered_map<uint32_t, GlyphImage> emoji;
    int bakeCount = 0;
};

}  // namespace engine
