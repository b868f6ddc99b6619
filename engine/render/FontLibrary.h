#pragma once
// The game's two fonts: DejaVu Sans for text (regular and bold faces, italic slanted by the
// rasteriser) and Noto Color Emoji for emoji. Noto Color Emoji is a bitmap-strike font and is
// only opened at its fixed size (EMOJI_STRIKE_SIZE); emoji are scaled when drawn.
// Everything here runs on the CPU: measuring and laying out text needs no GL context.
#include "engine/core/Utf8.h"

#include <cstdint>
#include <string>
#include <string_view>

struct _TTF_Font;
typedef struct _TTF_Font TTF_Font;

namespace engine {

enum class FontStyle : uint8_t { Regular = 0, Bold = 1, Italic = 2, BoldItalic = 3 };

inline FontStyle MakeFontStyle(bool bold, bool italic) {
    return static_cast<FontStyle>((bold ? 1 : 0) | (italic ? 2 : 0));
}

struct GlyphInfo {
    int Advance = 0;          // pixels
    bool Provided = false;    // the text font has this glyph
};

struct FaceMetrics {
    int Ascent = 0;           // pixels above the baseline
    int Descent = 0;          // pixels below the baseline (positive)
    int Height = 0;           // bitmap height of one rendered glyph
    int LineSkip = 0;         // recommended distance between baselines
};

class FontLibrary {
public:
    static constexpr int EMOJI_STRIKE_SIZE = 109;
    static constexpr int MIN_PIXEL_SIZE = 1;
    static constexpr int MAX_PIXEL_SIZE = 512;

    static const char* const TEXT_FONT_PATH;
    static const char* const TEXT_BOLD_FONT_PATH;
    static const char* const EMOJI_FONT_PATH;

    // Opens the text font at a pixel size (clamped to [MIN_PIXEL_SIZE, MAX_PIXEL_SIZE]).
    // Null, logged once, when the font file can't be opened.
    static TTF_Font* FindTextFont(FontStyle style, int pixelSize);
    static TTF_Font* FindEmojiFont();

    static GlyphInfo GetGlyph(FontStyle style, int pixelSize, uint32_t codepoint);
    static FaceMetrics GetTextMetrics(FontStyle style, int pixelSize);
    static FaceMetrics GetEmojiMetrics();          // at the strike size
    static bool EmojiFontHas(uint32_t codepoint);
    static int GetKerning(FontStyle style, int pixelSize, uint32_t previous, uint32_t codepoint);

    // Emoji sequences (with variation selectors, skin tones, joiners, flags) get a small
    // id so a laid-out glyph can name one without owning a string. 0 is never an id.
    static uint32_t InternEmoji(std::string_view utf8Sequence);
    static const std::string& GetEmojiSequence(uint32_t id);   // empty for unknown ids
    static int GetEmojiAdvance(uint32_t id);                   // pixels at the strike size

    // Closes every font (end of program, between tests).
    static void Shutdown();
};


}  // namespace engine
