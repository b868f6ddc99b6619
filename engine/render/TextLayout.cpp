/*
 * Turns styled runs into positioned glyphs in four steps: pick a face for each run, split the text
 * into items, group the items into lines, then place them. Faces run parallel to the runs, items
 * point back through RunIndex, and lines are index ranges into the item list, so none of these may
 * be reordered between steps. LayoutText and MeasureText share this path, and measuring merely
 * stops before placement, so the same width gives the same breaks in both.
 */
#include "engine/render/TextLayout.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace engine {

namespace {

constexpr uint32_t VARIATION_SELECTOR_16 = 0xFE0F;
constexpr uint32_t VARIATION_SELECTOR_15 = 0xFE0E;
constexpr uint32_t ZERO_WIDTH_JOINER = 0x200D;
constexpr uint32_t COMBINING_KEYCAP = 0x20E3;

bool IsSkinTone(uint32_t cp) { return cp >= 0x1F3FB && cp <= 0x1F3FF; }
bool IsRegionalIndicator(uint32_t cp) { return cp >= 0x1F1E6 && cp <= 0x1F1FF; }
bool IsTag(uint32_t cp) { return cp >= 0xE0020 && cp <= 0xE007F; }
bool IsPictographicPlane(uint32_t cp) { return cp >= 0x1F000 && cp <= 0x1FAFF; }

enum class ItemKind : uint8_t { Glyph, Emoji, Space, Newline };

// The smallest unit a line break can separate: one code point or one whole emoji sequence. Advance
// already includes kerning against the preceding character, or the emoji scale.
struct Item {
    ItemKind Kind = ItemKind::Glyph;
    uint32_t Codepoint = 0;
    uint32_t EmojiId = 0;
    int RunIndex = 0;
    float Advance = 0.0f;
};

struct RunFace {
    int PixelSize = 1;
    FontStyle Style = FontStyle::Regular;
    FaceMetrics Metrics;
    float EmojiScale = 1.0f;
};

struct Line {
    size_t Begin = 0;
    size_t End = 0;          // exclusive
    float Width = 0.0f;      // without trailing spaces
    float Ascent = 0.0f;
    float Height = 0.0f;
};

// Whether a code point starts an emoji: the pictographic planes, or anything followed by
// the emoji presentation selector, or a symbol the text font lacks and the emoji font has.
bool StartsEmoji(std::string_view text, size_t next, uint32_t cp, const RunFace& face) {
    // Everything below U+2000 stays text whatever follows it, which also spares ordinary letters
    // the font lookups below.
    if (cp < 0x2000) return false;
    if (IsPictographicPlane(cp)) return true;
    if (next < text.size()) {
        size_t peek = next;
        const uint32_t following = DecodeUtf8(text, peek);
        // The text selector wins over the fallback at the end, but pictographic code points have
        // already returned. U+2764 followed by U+FE0E stays text; followed by U+FE0F it is an
        // emoji if the emoji font has it.
        if (following == VARIATION_SELECTOR_15) return false;
        if (following == VARIATION_SELECTOR_16 || following == COMBINING_KEYCAP) return FontLibrary::EmojiFontHas(cp);
    }
    return !FontLibrary::GetGlyph(face.Style, face.PixelSize, cp).Provided && FontLibrary::EmojiFontHas(cp);
}

// Extends an emoji sequence from index: modifiers, selectors, joined pictographs, flag pairs.
size_t ConsumeEmojiSequence(std::string_view text, size_t index, uint32_t first) {
    // Set right after a joiner, so whatever code point comes next is taken into the sequence, even
    // one that would otherwise end it.
    bool expectJoined = false;
    // Flags are pairs of regional indicators. Once the count reaches 2 a third one no longer
    // joins, so four in a row become two flags.
    int regionalCount = IsRegionalIndicator(first) ? 1 : 0;
    while (index < text.size()) {
        size_t peek = index;
        const uint32_t cp = DecodeUtf8(text, peek);
        const bool joins = cp == VARIATION_SELECTOR_16 || cp == COMBINING_KEYCAP || IsSkinTone(cp) || IsTag(cp)
                           || cp == ZERO_WIDTH_JOINER || expectJoined || (regionalCount == 1 && IsRegionalIndicator(cp));
        if (!joins) break;
        expectJoined = cp == ZERO_WIDTH_JOINER;
        if (IsRegionalIndicator(cp)) ++regionalCount;
        index = peek;
    }
    return index;
}

RunFace FaceOf(const TextRun& run) {
    RunFace face;
    // Rounding NaN or infinity to an integer has no defined result, so such sizes fall back to 14
    // before lround.
    const float size = std::isfinite(run.Size) ? run.Size : 14.0f;
    face.PixelSize = std::clamp(static_cast<int>(std::lround(size)), FontLibrary::MIN_PIXEL_SIZE, FontLibrary::MAX_PIXEL_SIZE);
    face.Style = MakeFontStyle(run.Bold, run.Italic);
    face.Metrics = FontLibrary::GetTextMetrics(face.Style, face.PixelSize);
    face.EmojiScale = static_cast<float>(face.PixelSize) / static_cast<float>(FontLibrary::EMOJI_STRIKE_SIZE);
    return face;
}

void Itemise(std::span<const TextRun> runs, const std::vector<RunFace>& faces, std::vector<Item>& items) {
    for (size_t r = 0; r < runs.size(); ++r) {
        const std::string_view text = runs[r].Text;
        const RunFace& face = faces[r];
        // Kerning starts afresh in each run, because neighbouring runs may use different faces.
        uint32_t previous = 0;
        size_t index = 0;
        while (index < text.size()) {
            const size_t start = index;
            const uint32_t cp = DecodeUtf8(text, index);
            Item item;
            item.RunIndex = static_cast<int>(r);
            item.Codepoint = cp;
            if (cp == '\n') {
                item.Kind = ItemKind::Newline;
            } else if (cp == '\r' || cp == VARIATION_SELECTOR_16 || cp == VARIATION_SELECTOR_15 || cp == ZERO_WIDTH_JOINER) {
                // The skip leaves previous alone, so the characters on either side still kern as a
                // pair. Dropping the carriage return makes "\r\n" a single line break.
                continue;   // stray selectors and joiners draw nothing
            } else if (StartsEmoji(text, index, cp, face)) {
                // Moves index past the whole sequence, so the substring interned below covers its
                // selectors, joiners and modifiers as one emoji.
                index = ConsumeEmojiSequence(text, index, cp);
                item.Kind = ItemKind::Emoji;
                item.EmojiId = FontLibrary::InternEmoji(text.substr(start, index - start));
                item.Advance = static_cast<float>(FontLibrary::GetEmojiAdvance(item.EmojiId)) * face.EmojiScale;
                previous = 0;
            } else {
                item.Kind = cp == ' ' || cp == '\t' ? ItemKind::Space : ItemKind::Glyph;
                // A tab is measured as a space and then widened fourfold: with a space of 4 pixels
                // and no kerning it advances 16. It does not align to tab stops.
                const uint32_t shown = cp == '\t' ? ' ' : cp;
                item.Advance = static_cast<float>(FontLibrary::GetGlyph(face.Style, face.PixelSize, shown).Advance
                                                  + FontLibrary::GetKerning(face.Style, face.PixelSize, previous, shown));
                if (cp == '\t') item.Advance *= 4.0f;
                previous = shown;
            }
            items.push_back(item);
        }
    }
}

void CloseLine(std::vector<Line>& lines, const std::vector<Item>& items, const std::vector<RunFace>& faces,
               size_t begin, size_t end, float lineSpacing) {
    Line line;
    line.Begin = begin;
    line.End = end;
    float pen = 0.0f;
    float ascent = 0.0f, skip = 0.0f;
    for (size_t i = begin; i < end; ++i) {
        const Item& item = items[i];
        const RunFace& face = faces[static_cast<size_t>(item.RunIndex)];
        pen += item.Advance;
        // Width follows the pen only at visible items, so inner spaces count and trailing ones
        // don't. A word of 30, a space of 4, a word of 20 and another space of 4 move the pen to
        // 58 but leave Width at 54.
        if (item.Kind != ItemKind::Space && item.Kind != ItemKind::Newline) line.Width = pen;
        ascent = std::max(ascent, static_cast<float>(face.Metrics.Ascent));
        skip = std::max(skip, static_cast<float>(face.Metrics.LineSkip));
    }
    // A range without items leaves skip at 0. In "a\n\nb" the middle line begins at the second
    // newline, whose run supplies the height; after a final newline there is no item left, so the
    // last run does.
    if (skip == 0.0f) {
        // An empty line takes the height of the run it sits in.
        const size_t runIndex = begin < items.size() ? static_cast<size_t>(items[begin].RunIndex)
                                                     : (faces.empty() ? 0 : faces.size() - 1);
        if (!faces.empty()) {
            ascent = static_cast<float>(faces[runIndex].Metrics.Ascent);
            skip = static_cast<float>(faces[runIndex].Metrics.LineSkip);
        }
    }
    line.Ascent = ascent;
    line.Height = skip * (std::isfinite(lineSpacing) && lineSpacing > 0.0f ? lineSpacing : 1.0f);
    lines.push_back(line);
}

std::vector<Line> BreakLines(const std::vector<Item>& items, const std::vector<RunFace>& faces, float maxWidth,
                             float lineSpacing) {
    std::vector<Line> lines;
    size_t begin = 0;
    size_t lastBreak = 0;      // index just after the last space on this line; 0 = none yet
    float pen = 0.0f;
    for (size_t i = 0; i < items.size(); ++i) {
        const Item& item = items[i];
        if (item.Kind == ItemKind::Newline) {
            CloseLine(lines, items, faces, begin, i, lineSpacing);
            begin = i + 1;
            lastBreak = 0;
            pen = 0.0f;
            continue;
        }
        // Spaces never cause a break themselves. They may hang past the edge, and the next visible
        // item is the one that wraps.
        if (item.Kind == ItemKind::Space) {
            pen += item.Advance;
            lastBreak = i + 1;
            continue;
        }
        // Requiring i > begin keeps at least one item on a line, so a box narrower than a single
        // glyph still makes progress.
        if (pen + item.Advance > maxWidth && i > begin) {
            // With a limit of 50, glyphs of 10 and a space of 5, "aaa bbb" reaches 45 after the
            // first b and would reach 55 with the second. The line is cut after the space, and the
            // first b moves down.
            const size_t breakAt = lastBreak > begin ? lastBreak : i;
            CloseLine(lines, items, faces, begin, breakAt, lineSpacing);
            begin = breakAt;
            lastBreak = 0;
            pen = 0.0f;
            // Items between the break and i now belong to the new line, so the pen must start with
            // their width; in that example it restarts at 10.
            for (size_t j = begin; j < i; ++j) pen += items[j].Advance;
        }
        pen += item.Advance;
    }
    // Runs even when no items remain, so there is at least one line and text ending in a newline
    // gains an empty last line.
    CloseLine(lines, items, faces, begin, items.size(), lineSpacing);
    return lines;
}

TextLayout Layout(std::span<const TextRun> runs, const TextSettings& settings, glm::vec2 box, bool place) {
    TextLayout layout;
    // No runs at all gives zero lines, whereas a run with empty text gives one line of its font's
    // height.
    if (runs.empty()) return layout;
    std::vector<RunFace> faces;
    faces.reserve(runs.size());
    for (const TextRun& run : runs) faces.push_back(FaceOf(run));
    std::vector<Item> items;
    Itemise(runs, faces, items);

    // An infinite limit makes the overflow test in BreakLines fail for finite advances, leaving
    // only the explicit newlines.
    const float maxWidth = settings.Wrap && box.x > 0.0f ? box.x : std::numeric_limits<float>::infinity();
    const std::vector<Line> lines = BreakLines(items, faces, maxWidth, settings.LineSpacing);
    float total = 0.0f;
    for (const Line& line : lines) {
        layout.Size.x = std::max(layout.Size.x, line.Width);
        total += line.Height;
    }
    layout.Size.y = total;
    layout.LineCount = static_cast<int>(lines.size());
    if (!place) return layout;

    // Relies on TextAnchor listing three columns per row from the top: MiddleRight is 5, so row 1
    // and column 2.
    const int anchor = static_cast<int>(settings.Alignment);
    const int row = anchor / 3;      // 0 upper, 1 middle, 2 lower
    const int column = anchor % 3;   // 0 left, 1 centre, 2 right
    // With y up, top is the upper edge of the text block. A box 100 high with 40 of text, centred,
    // starts at 70 and leaves 30 above and below.
    float top = row == 0 ? box.y : row == 1 ? (box.y + total) * 0.5f : total;
    for (const Line& line : lines) {
        float pen = column == 0 ? 0.0f : column == 1 ? (box.x - line.Width) * 0.5f : box.x - line.Width;
        // Baselines and line starts snap to whole pixels, while top stays unrounded so rounding
        // errors don't build up from line to line.
        const float baseline = std::round(top - line.Ascent);
        pen = std::round(pen);
        for (size_t i = line.Begin; i < line.End; ++i) {
            const Item& item = items[i];
            const RunFace& face = faces[static_cast<size_t>(item.RunIndex)];
            if (item.Kind == ItemKind::Glyph || item.Kind == ItemKind::Emoji) {
                PlacedGlyph glyph;
                glyph.X = pen;
                glyph.Baseline = baseline;
                glyph.Codepoint = item.Codepoint;
                glyph.EmojiId = item.EmojiId;
                glyph.PixelSize = static_cast<uint16_t>(face.PixelSize);
                glyph.Style = face.Style;
                glyph.Scale = item.Kind == ItemKind::Emoji ? face.EmojiScale : 1.0f;
                glyph.Tint = runs[static_cast<size_t>(item.RunIndex)].Tint;
                layout.Glyphs.push_back(glyph);
            }
            // Spaces produce no glyph but still move the pen.
            pen += item.Advance;
        }
        top -= line.Height;
    }
    return layout;
}

}  // namespace

TextLayout LayoutText(std::span<const TextRun> runs, const TextSettings& settings, glm::vec2 boxSize) {
    return Layout(runs, settings, boxSize, true);
}

glm::vec2 MeasureText(std::span<const TextRun> runs, const TextSettings& settings, float maxWidth) {
    TextSettings measured = settings;
    // The height passed below is 0 because only placement reads it.
    if (maxWidth <= 0.0f) measured.Wrap = false;
    return Layout(runs, measured, {maxWidth, 0.0f}, false).Size;
}

}  // namespace engine
