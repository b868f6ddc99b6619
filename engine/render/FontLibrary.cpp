/*
 * Opens the text and emoji fonts on demand and answers questions about glyph sizes, coverage and
 * kerning from caches. The state lives in one Library object reached through Lib, and a lookup
 * tries its cache, then opens the font if needed, then stores the answer. Failed lookups are
 * stored too, so text can still be measured with fallback numbers when a font is absent. Shutdown
 * closes the fonts and resets that object, after which font pointers and emoji ids obtained
 * earlier no longer hold.
 */
#include "engine/render/FontLibrary.h"

#include "engine/core/Debug.h"

#include <SDL2/SDL_ttf.h>

#include <algorithm>
#include <array>
#include <unordered_map>
#include <vector>

namespace engine {

const char* const FontLibrary::TEXT_FONT_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const FontLibrary::TEXT_BOLD_FONT_PATH = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";
const char* const FontLibrary::EMOJI_FONT_PATH = "/usr/share/fonts/truetype/noto/NotoColorEmoji.ttf";

namespace {

struct Library {
    bool ttfStarted = false;
    bool textFailed = false;
    bool emojiFailed = false;
    // Two low bits are enough for the four styles: bold at 16 pixels is 16 << 2 | 1, or 65.
    std::unordered_map<uint32_t, TTF_Font*> textFonts;           // key: size << 2 | style
    TTF_Font* emojiFont = nullptr;
    // Unicode code points fit in 21 bits and the largest size, 512, needs 10, so the three fields
    // do not overlap.
    std::unordered_map<uint64_t, GlyphInfo> glyphs;               // key: cp | size << 21 | style << 40
    std::unordered_map<uint32_t, FaceMetrics> faces;
    std::unordered_map<uint32_t, bool> emojiCoverage;
    std::unordered_map<std::string, uint32_t> emojiIds;
    // Runs in parallel with emojiAdvances: an id indexes both, so they must grow together. The
    // empty first entry makes ids start at 1 and doubles as the answer for unknown ids.
    std::vector<std::string> emojiSequences{std::string()};       // index 0 unused
    std::vector<int> emojiAdvances{0};
};

// Built on first use, so other static objects may call in without depending on initialisation
// order.
Library& Lib() {
    static Library lib;
    return lib;
}

bool StartTtf() {
    Library& lib = Lib();
    if (lib.ttfStarted) return true;
    if (TTF_Init() != 0) {
        Debug::LogErrorFormat("Error: can't start the font rasteriser: {}", TTF_GetError());
        return false;
    }
    lib.ttfStarted = true;
    return true;
}

int ClampSize(int pixelSize) {
    return std::clamp(pixelSize, FontLibrary::MIN_PIXEL_SIZE, FontLibrary::MAX_PIXEL_SIZE);
}

// A null font gives zeros, and callers test Height == 0 to choose fallback metrics. The descent is
// negated because SDL_ttf reports it as a negative offset below the baseline.
FaceMetrics ReadMetrics(TTF_Font* font) {
    FaceMetrics m;
    if (font == nullptr) return m;
    m.Ascent = TTF_FontAscent(font);
    m.Descent = -TTF_FontDescent(font);
    m.Height = TTF_FontHeight(font);
    m.LineSkip = TTF_FontLineSkip(font);
    return m;
}

}  // namespace

TTF_Font* FontLibrary::FindTextFont(FontStyle style, int pixelSize) {
    Library& lib = Lib();
    // Clamping before building the key makes out-of-range sizes share one entry: 0 and 1 give the
    // same font.
    const int size = ClampSize(pixelSize);
    const uint32_t key = static_cast<uint32_t>(size) << 2 | static_cast<uint32_t>(style);
    auto found = lib.textFonts.find(key);
    if (found != lib.textFonts.end()) return found->second;
    // Checked after the cache, so fonts already open stay usable once another has failed to open.
    // The flag covers every style and size.
    if (lib.textFailed || !StartTtf()) return nullptr;
    const bool bold = (static_cast<int>(style) & 1) != 0;
    const bool italic = (static_cast<int>(style) & 2) != 0;
    TTF_Font* font = TTF_OpenFont(bold ? TEXT_BOLD_FONT_PATH : TEXT_FONT_PATH, size);
    if (font == nullptr && bold) {
        // No bold face installed: embolden the regular one.
        font = TTF_OpenFont(TEXT_FONT_PATH, size);
        // Makes the fallback bold by style, which is why the italic step below adds its flag to
        // the current style instead of replacing it.
        if (font != nullptr) TTF_SetFontStyle(font, TTF_STYLE_BOLD);
    }
    if (font == nullptr) {
        Debug::LogErrorFormat("Error: can't open the text font {}: {}", TEXT_FONT_PATH, TTF_GetError());
        lib.textFailed = true;
        return nullptr;
    }
    if (italic) TTF_SetFontStyle(font, TTF_GetFontStyle(font) | TTF_STYLE_ITALIC);
    TTF_SetFontHinting(font, TTF_HINTING_LIGHT);
    lib.textFonts.emplace(key, font);
    return font;
}

// The emoji font has one size, so a pointer and a failure flag replace the map used for text.
TTF_Font* FontLibrary::FindEmojiFont() {
    Library& lib = Lib();
    if (lib.emojiFont != nullptr || lib.emojiFailed) return lib.emojiFont;
    if (!StartTtf()) return nullptr;
    lib.emojiFont = TTF_OpenFont(EMOJI_FONT_PATH, EMOJI_STRIKE_SIZE);
    if (lib.emojiFont == nullptr) {
        Debug::LogErrorFormat("Error: can't open the emoji font {}: {}", EMOJI_FONT_PATH, TTF_GetError());
        lib.emojiFailed = true;
    }
    return lib.emojiFont;
}

// Caches the advance and coverage for a clamped size, style and code point. Without a font, or
// when the metrics call fails, the advance stays 0, and that result is cached as well.
GlyphInfo FontLibrary::GetGlyph(FontStyle style, int pixelSize, uint32_t codepoint) {
    Library& lib = Lib();
    const int size = ClampSize(pixelSize);
    const uint64_t key = codepoint | static_cast<uint64_t>(size) << 21 | static_cast<uint64_t>(style) << 40;
    auto found = lib.glyphs.find(key);
    if (found != lib.glyphs.end()) return found->second;
    GlyphInfo info;
    if (TTF_Font* font = FindTextFont(style, size)) {
        info.Provided = TTF_GlyphIsProvided32(font, codepoint) != 0;
        int minX = 0, maxX = 0, minY = 0, maxY = 0, advance = 0;
        if (TTF_GlyphMetrics32(font, codepoint, &minX, &maxX, &minY, &maxY, &advance) == 0) info.Advance = advance;
    }
    lib.glyphs.emplace(key, info);
    return info;
}

FaceMetrics FontLibrary::GetTextMetrics(FontStyle style, int pixelSize) {
    Library& lib = Lib();
    const int size = ClampSize(pixelSize);
    const uint32_t key = static_cast<uint32_t>(size) << 2 | static_cast<uint32_t>(style);
    auto found = lib.faces.find(key);
    if (found != lib.faces.end()) return found->second;
    FaceMetrics m = ReadMetrics(FindTextFont(style, size));
    if (m.Height == 0) {
        // No font at all: keep layout sane with nominal proportions.
        m.Ascent = size * 93 / 100;
        m.Descent = size * 24 / 100;
        m.Height = m.Ascent + m.Descent;
        m.LineSkip = m.Height;
    }
    lib.faces.emplace(key, m);
    return m;
}

FaceMetrics FontLibrary::GetEmojiMetrics() {
    static FaceMetrics cached;
    if (cached.Height == 0) {
        cached = ReadMetrics(FindEmojiFont());
        if (cached.Height == 0) {
            cached.Ascent = 101;
            cached.Descent = 27;
            cached.Height = cached.LineSkip = 128;
        }
    }
    return cached;
}

// A negative answer is cached too, including one given because the emoji font could not be opened.
bool FontLibrary::EmojiFontHas(uint32_t codepoint) {
    Library& lib = Lib();
    auto found = lib.emojiCoverage.find(codepoint);
    if (found != lib.emojiCoverage.end()) return found->second;
    TTF_Font* font = FindEmojiFont();
    const bool has = font != nullptr && TTF_GlyphIsProvided32(font, codepoint) != 0;
    lib.emojiCoverage.emplace(codepoint, has);
    return has;
}

int FontLibrary::GetKerning(FontStyle style, int pixelSize, uint32_t previous, uint32_t codepoint) {
    TTF_Font* font = FindTextFont(style, pixelSize);
    // A previous code point of 0 means there is no pair to kern, as at the start of a line.
    if (font == nullptr || previous == 0) return 0;
    return TTF_GetFontKerningSizeGlyphs32(font, previous, codepoint);
}

// Gives equal byte sequences the same id and measures the sequence once. Ids follow insertion
// order, so they may differ between runs and are unsuitable for saving.
uint32_t FontLibrary::InternEmoji(std::string_view sequence) {
    Library& lib = Lib();
    std::string key(sequence);
    auto found = lib.emojiIds.find(key);
    if (found != lib.emojiIds.end()) return found->second;
    int advance = 0;
    if (TTF_Font* font = FindEmojiFont()) {
        int h = 0;
        if (TTF_SizeUTF8(font, key.c_str(), &advance, &h) != 0) advance = 0;
    }
    // An unmeasurable sequence gets a square cell as wide as the emoji height, which keeps it from
    // collapsing onto its neighbour.
    if (advance <= 0) advance = GetEmojiMetrics().Height;
    const auto id = static_cast<uint32_t>(lib.emojiSequences.size());
    lib.emojiSequences.push_back(key);
    lib.emojiAdvances.push_back(advance);
    // The key is moved last, after measuring and copying it into the sequence list, since a
    // moved-from string can't be relied on.
    lib.emojiIds.emplace(std::move(key), id);
    return id;
}

// The reference points into a growing vector, so use or copy it before the next InternEmoji call.
const std::string& FontLibrary::GetEmojiSequence(uint32_t id) {
    Library& lib = Lib();
    return id < lib.emojiSequences.size() ? lib.emojiSequences[id] : lib.emojiSequences[0];
}

int FontLibrary::GetEmojiAdvance(uint32_t id) {
    Library& lib = Lib();
    return id < lib.emojiAdvances.size() ? lib.emojiAdvances[id] : 0;
}

void FontLibrary::Shutdown() {
    Library& lib = Lib();
    for (auto& [key, font] : lib.textFonts) TTF_CloseFont(font);
    if (lib.emojiFont != nullptr) TTF_CloseFont(lib.emojiFont);
    // Read before the reset clears it. Fonts must be closed before TTF_Quit, and the fresh Library
    // lets a later call start the rasteriser again.
    const bool started = lib.ttfStarted;
    lib = Library();
    if (started) TTF_Quit();
}

}  // namespace engine
