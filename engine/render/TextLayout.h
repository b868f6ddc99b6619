#pragma once
// Lays styled runs of text out in a rectangle: line breaking at spaces (or inside a word
// that is wider than the line), explicit newlines, nine alignments, line spacing, and
// emoji mixed into the text at the text's size. Pure CPU; positions are pixels relative
// to the rectangle's bottom-left corner, y up (canvas space).
#include "engine/render/Color.h"
#include "engine/render/FontLibrary.h"

#include <glm/glm.hpp>

#include <span>
#include <string>
#include <vector>

namespace engine {

struct TextRun {
    std::string Text;
    float Size = 14.0f;            // pixels per em
    Color Tint = Colors::WHITE;
    bool Bold = false;
    bool Italic = false;
};

enum class TextAnchor : uint8_t {
    UpperLeft, UpperCenter, UpperRight,
    MiddleLeft, MiddleCenter, MiddleRight,
    LowerLeft, LowerCenter, LowerRight
};

struct TextSettings {
    TextAnchor Alignment = TextAnchor::UpperLeft;
    bool Wrap = true;              // break lines at the rectangle's width
    float LineSpacing = 1.0f;      // multiple of the font's line height
};

struct PlacedGlyph {
    float X = 0.0f;                // pen position (left of the glyph's bitmap)
    float Baseline = 0.0f;
    uint32_t Codepoint = 0;        // text glyph
    uint32_t EmojiId = 0;          // non-zero: an emoji sequence (FontLibrary::InternEmoji)
    uint16_t PixelSize = 0;
    FontStyle Style = FontStyle::Regular;
    float Scale = 1.0f;            // emoji: strike size to text size
    Color Tint = Colors::WHITE;
};

struct TextLayout {
    std::vector<PlacedGlyph> Glyphs;   // spaces are left out
    glm::vec2 Size{0.0f};              // width of the widest line, height of all lines
    int LineCount = 0;
};

// Lays the runs out in a box of boxSize; with Wrap off lines only break at '\n'.
TextLayout LayoutText(std::span<const TextRun> runs, const TextSettings& settings, glm::vec2 boxSize);
// The size the runs need: unbounded width when maxWidth <= 0 or wrapping is off.
glm::vec2 MeasureText(std::span<const TextRun> runs, const TextSettings& settings, float maxWidth = 0.0f);

}  // namespace engine
