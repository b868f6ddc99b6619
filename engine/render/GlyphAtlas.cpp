/*
 * Renders glyphs, emoji and a white block into shared atlas pages the first time they are asked
 * for, then returns the stored region. Fonts come from FontLibrary, SDL_ttf draws a surface, and
 * Bake copies it into the atlas and frees it. ReleaseShared destroys the instance, so references
 * handed out before it must not be used afterwards; the next Shared call builds an empty one.
 */
#include "engine/render/GlyphAtlas.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_ttf.h>

namespace engine {

namespace {

std::unique_ptr<GlyphAtlas>& SharedSlot() {
    static std::unique_ptr<GlyphAtlas> atlas;
    return atlas;
}

// The cache keys hold no colour, so glyphs are baked white and one image serves differently tinted
// text.
constexpr SDL_Color WHITE_INK{255, 255, 255, 255};

// Takes ownership of the surface. A null or empty one leaves the region at its defaults but keeps
// the ascent.
GlyphImage Bake(Atlas& atlas, SDL_Surface* surface, int ascent) {
    GlyphImage image;
    image.Ascent = static_cast<float>(ascent);
    if (surface != nullptr && surface->w > 0 && surface->h > 0) image.Region = atlas.Add(surface);
    if (surface != nullptr) SDL_FreeSurface(surface);
    return image;
}

}  // namespace

GlyphAtlas& GlyphAtlas::Shared() {
    auto& slot = SharedSlot();
    if (!slot) slot.reset(new GlyphAtlas());
    return *slot;
}

void GlyphAtlas::ReleaseShared() { SharedSlot().reset(); }

GlyphAtlas::GlyphAtlas() : atlas(PAGE_SIZE, 2) {}

const AtlasRegion& GlyphAtlas::GetWhite() {
    // A failed attempt leaves Page null, so the next call tries again.
    if (white.Page != nullptr) return white;
    SDL_Surface* block = SDL_CreateRGBSurfaceWithFormat(0, 4, 4, 32, SDL_PIXELFORMAT_ABGR8888);
    if (block == nullptr) return white;
    SDL_FillRect(block, nullptr, 0xFFFFFFFFu);
    white = atlas.Add(block);
    SDL_FreeSurface(block);
    if (white.Page != nullptr) {
        const float texel = 1.0f / static_cast<float>(PAGE_SIZE);
        // Moves each edge in by 1.5 texels, leaving the middle texel's width of a 4-texel block,
        // so filtering does not blend in neighbouring images.
        white.Uv += glm::vec4(1.5f * texel, 1.5f * texel, -1.5f * texel, -1.5f * texel);
    }
    return white;
}

const GlyphImage& GlyphAtlas::GetTextGlyph(FontStyle style, int pixelSize, uint32_t codepoint) {
    const uint64_t key = codepoint | static_cast<uint64_t>(pixelSize) << 21 | static_cast<uint64_t>(style) << 40;
    auto found = textGlyphs.find(key);
    if (found != textGlyphs.end()) return found->second;
    ++bakeCount;
    TTF_Font* font = FontLibrary::FindTextFont(style, pixelSize);
    SDL_Surface* surface = font != nullptr ? TTF_RenderGlyph32_Blended(font, codepoint, WHITE_INK) : nullptr;
    const int ascent = font != nullptr ? TTF_FontAscent(font) : 0;
    // Failed renders are stored as well, so a missing glyph is not rendered again on later frames.
    return textGlyphs.emplace(key, Bake(atlas, surface, ascent)).first->second;
}

const GlyphImage& GlyphAtlas::GetEmoji(uint32_t emojiId) {
    auto found = emoji.find(emojiId);
    if (found != emoji.end()) return found->second;
    ++bakeCount;
    TTF_Font* font = FontLibrary::FindEmojiFont();
    const std::string& sequence = FontLibrary::GetEmojiSequence(emojiId);
    SDL_Surface* surface = font != nullptr && !sequence.empty()
                               ? TTF_RenderUTF8_Blended(font, sequence.c_str(), WHITE_INK) : nullptr;
    // Stored per id at the strike size; the display size is applied when the quad is drawn, so one
    // image serves them all.
    return emoji.emplace(emojiId, Bake(atlas, surface, FontLibrary::GetEmojiMetrics().Ascent)).first->second;
}

}  // namespace engine
