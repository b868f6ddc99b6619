/*
 * Lays out styled text runs in a box and checks line breaks, alignment, glyph styles and the
 * decoding of UTF-8. Most expectations are relative, comparing one measured width or height with
 * another, so they don't rest on exact font metrics. The helpers measure text without a box first,
 * and those widths then set the box sizes that force a break. No window or renderer is made here,
 * as layout works without one.
 */
#include "engine/render/TextLayout.h"

#include <gtest/gtest.h>

#include <array>

namespace engine {
namespace {

std::vector<TextRun> Plain(std::string text, float size = 20.0f) { return {TextRun{std::move(text), size}}; }

float Width(const std::string& text, float size = 20.0f) { return MeasureText(Plain(text, size), TextSettings()).x; }

TEST(TextLayout, MeasureGrowsWithTextAndSize) {
    EXPECT_EQ(Width(""), 0.0f);
    EXPECT_GT(Width("ab"), Width("a"));
    // Double the size should give about double the width; the factor 1.8 leaves room for advances
    // being rounded to whole pixels.
    EXPECT_GT(Width("abc", 40.0f), Width("abc", 20.0f) * 1.8f);
    EXPECT_GT(MeasureText(Plain("a"), TextSettings()).y, 15.0f);
}

TEST(TextLayout, WrapsAtSpacesAndKeepsWordsWhole) {
    const auto runs = Plain("one two three four");
    // The extra unit keeps rounding from pushing "two" to the next line, yet is far too little for
    // "three" to join.
    const float wordish = Width("one two") + 1.0f;
    const TextLayout layout = LayoutText(runs, TextSettings(), {wordish, 200.0f});
    EXPECT_EQ(layout.LineCount, 3);   // "one two " / "three " / "four"
    EXPECT_LE(layout.Size.x, wordish);
    TextSettings noWrap;
    noWrap.Wrap = false;
    EXPECT_EQ(LayoutText(runs, noWrap, {wordish, 200.0f}).LineCount, 1);
}

TEST(TextLayout, BreaksInsideAWordWiderThanTheLine) {
    // About four letters fit a line, so ten letters break as 4 + 4 + 2. The glyph count shows that
    // no letter is lost or doubled at a break.
    const TextLayout layout = LayoutText(Plain("abcdefghij"), TextSettings(), {Width("abcd") + 0.5f, 200.0f});
    EXPECT_EQ(layout.LineCount, 3);
    EXPECT_EQ(layout.Glyphs.size(), 10u);
}

TEST(TextLayout, NewlinesBreakAndEmptyLinesKeepTheirHeight) {
    const TextLayout one = LayoutText(Plain("a"), TextSettings(), {100.0f, 100.0f});
    const TextLayout three = LayoutText(Plain("a\n\nb"), TextSettings(), {100.0f, 100.0f});
    EXPECT_EQ(three.LineCount, 3);
    // The middle line holds no glyph but still counts, giving 3 x the height of one line.
    EXPECT_FLOAT_EQ(three.Size.y, one.Size.y * 3.0f);
    TextSettings spaced;
    spaced.LineSpacing = 2.0f;
    // Two lines at double spacing make 4 single heights, so the spacing scales each line, the last
    // one included, and not just the gap between them.
    EXPECT_FLOAT_EQ(LayoutText(Plain("a\nb"), spaced, {100.0f, 100.0f}).Size.y, one.Size.y * 4.0f);
}

TEST(TextLayout, AlignmentPlacesLinesInTheBox) {
    const glm::vec2 box{300.0f, 200.0f};
    const float w = Width("Hi");
    // With both Top and Bottom false, the case is a vertically centred one.
    struct Case { TextAnchor Anchor; float FirstX; bool Top; bool Bottom; };
    const std::array<Case, 4> cases{{
        {TextAnchor::UpperLeft, 0.0f, true, false},
        {TextAnchor::MiddleCenter, (box.x - w) / 2.0f, false, false},
        {TextAnchor::LowerRight, box.x - w, false, true},
        {TextAnchor::UpperRight, box.x - w, true, false},
    }};
    const float height = MeasureText(Plain("Hi"), TextSettings()).y;
    for (const Case& c : cases) {
        TextSettings settings;
        settings.Alignment = c.Anchor;
        const TextLayout layout = LayoutText(Plain("Hi"), settings, box);
        ASSERT_FALSE(layout.Glyphs.empty());
        EXPECT_NEAR(layout.Glyphs[0].X, c.FirstX, 1.0f);
        const float baseline = layout.Glyphs[0].Baseline;
        if (c.Top) {
            // Y grows upwards: text at the top has its baseline less than one line height below
            // the box's upper edge at 200.
            EXPECT_GT(baseline, box.y - height);
        } else if (c.Bottom) {
            EXPECT_LT(baseline, height);
        } else {
            // The baseline sits somewhat off the middle of its line, so a whole line height is
            // allowed either way.
            EXPECT_NEAR(baseline, box.y / 2.0f, height);
        }
    }
}

TEST(TextLayout, RunsKeepTheirOwnStyleAndColour) {
    const std::vector<TextRun> runs{{"ab", 20.0f, {1, 0, 0, 1}}, {"cd", 30.0f, {0, 1, 0, 1}, true}};
    const TextLayout layout = LayoutText(runs, TextSettings(), {500.0f, 100.0f});
    ASSERT_EQ(layout.Glyphs.size(), 4u);
    EXPECT_EQ(layout.Glyphs[1].Tint, Color(1, 0, 0, 1));
    // Glyphs 0 and 1 come from "ab", so index 2 is the first glyph of the second run, with size 30
    // and bold.
    EXPECT_EQ(layout.Glyphs[2].PixelSize, 30);
    EXPECT_EQ(layout.Glyphs[2].Style, FontStyle::Bold);
    EXPECT_EQ(layout.Glyphs[0].Baseline, layout.Glyphs[3].Baseline) << "one line shares one baseline";
    EXPECT_GT(layout.Glyphs[2].X, layout.Glyphs[1].X);
}

TEST(TextLayout, EmojiSequencesBecomeOneGlyph) {
    struct Case { const char* Name; std::string Text; size_t Glyphs; };
    // A selector, a skin tone or the second half of a flag joins the character before it. The
    // thumb with its skin tone is two code points in eight bytes, yet must give one glyph.
    const std::array<Case, 5> cases{{
        {"apple", "\xF0\x9F\x8D\x8E", 1},
        {"star with selector", "\xE2\xAD\x90\xEF\xB8\x8F", 1},
        {"thumbs up, skin tone", "\xF0\x9F\x91\x8D\xF0\x9F\x8F\xBD", 1},
        {"flag pair", "\xF0\x9F\x87\xAF\xF0\x9F\x87\xB5", 1},
        {"text, emoji, text", "a\xF0\x9F\x8D\x8E" "b", 3},
    }};
    // Besides the number of glyphs, each case must hold exactly one with an emoji id; in the mixed
    // case the letters on both sides keep an id of 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        const TextLayout layout = LayoutText(Plain(c.Text), TextSettings(), {500.0f, 100.0f});
        ASSERT_EQ(layout.Glyphs.size(), c.Glyphs);
        int emoji = 0;
        for (const PlacedGlyph& g : layout.Glyphs) emoji += g.EmojiId != 0;
        EXPECT_EQ(emoji, 1);
    }
    // Interning the same bytes twice must give the same id, or equal emoji would count as
    // different glyphs.
    EXPECT_EQ(FontLibrary::InternEmoji("\xF0\x9F\x8D\x8E"), FontLibrary::InternEmoji("\xF0\x9F\x8D\x8E"));
}

TEST(TextLayout, MalformedUtf8NeverHangsOrOverruns) {
    // The inputs are invalid bytes, sequences cut short, an overlong form and an embedded null.
    // The last needs its length of 3 given, as a plain C string would end after the "a".
    const std::array<std::string, 5> inputs{"\xFF\xFE", "ab\xE2\x82", "\xF0\x9F", "\xC0\xAF", std::string("a\0b", 3)};
    for (const std::string& text : inputs) {
        const TextLayout layout = LayoutText(Plain(text), TextSettings(), {100.0f, 100.0f});
        // Decoding uses up at least one byte per character, so there can't be more glyphs than
        // bytes.
        EXPECT_LE(layout.Glyphs.size(), text.size());
    }
    size_t index = 0;
    // A sequence cut short gives the replacement character and moves on by one byte only. That
    // step is what lets a decoding loop reach the end, and the leftover byte is then looked at on
    // its own.
    EXPECT_EQ(DecodeUtf8("\xE2\x82", index), 0xFFFDu);
    EXPECT_EQ(index, 1u);
    index = 0;
    EXPECT_EQ(DecodeUtf8("\xE2\x82\xAC", index), 0x20ACu);
    EXPECT_EQ(index, 3u);
}

TEST(TextLayout, OddSizesStaySane) {
    // Zero, negative, not a number and huge: each must still measure as a finite width that isn't
    // negative.
    for (float size : {0.0f, -5.0f, std::nanf(""), 1e9f}) {
        const glm::vec2 measured = MeasureText(Plain("abc", size), TextSettings());
        EXPECT_TRUE(std::isfinite(measured.x) && std::isfinite(measured.y));
        EXPECT_GE(measured.x, 0.0f);
    }
}

}  // namespace
}  // namespace engine
