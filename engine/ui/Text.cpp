/*
 * Turns a label's string into styled runs, lays them out in screen pixels and draws them, and
 * measures the same runs for layout groups. BuildRuns makes a base style from the label's settings
 * and, with rich text on, passes it to RichTextParser, which splits the string at its tags. Draw
 * and GetPreferredSize both go through BuildRuns, so what is measured matches what is drawn. Each
 * keeps its own cache, keyed by the inputs it was made from, because both can run every frame.
 */
#include "engine/ui/Text.h"

#include "engine/render/CanvasRenderer.h"
#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <cmath>
#include <charconv>
#include <optional>

namespace engine {
namespace {

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Takes a #-colour or one of the lower-case names below, optionally in matching quotes. Anything
// else returns nullopt, which makes the caller show the tag as text.
std::optional<Color> ParseColor(std::string_view value) {
    // The length check keeps a lone quote from counting as both the opening and the closing one.
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    if (!value.empty() && value[0] == '#') {
        const std::string_view hex = value.substr(1);
        if (hex.size() != 3 && hex.size() != 4 && hex.size() != 6 && hex.size() != 8) return std::nullopt;
        const bool shortForm = hex.size() <= 4;
        const size_t channels = shortForm ? hex.size() : hex.size() / 2;
        // Alpha starts at 1 and stays there for the 3- and 6-digit forms, which have no fourth
        // channel.
        Color out{0.0f, 0.0f, 0.0f, 1.0f};
        for (size_t i = 0; i < channels; ++i) {
            int v = 0;
            if (shortForm) {
                const int d = HexDigit(hex[i]);
                if (d < 0) return std::nullopt;
                // Times 17 repeats the digit: 8 becomes 136, the same as 88 in hex, and f becomes
                // 255.
                v = d * 17;
            } else {
                const int hi = HexDigit(hex[i * 2]), lo = HexDigit(hex[i * 2 + 1]);
                if (hi < 0 || lo < 0) return std::nullopt;
                v = hi * 16 + lo;
            }
            out[static_cast<int>(i)] = static_cast<float>(v) / 255.0f;
        }
        return out;
    }
    struct Named { std::string_view Name; Color Value; };
    static constexpr Named NAMES[] = {
        {"black", {0, 0, 0, 1}},        {"white", {1, 1, 1, 1}},         {"red", {1, 0, 0, 1}},
        {"green", {0, 0.5f, 0, 1}},     {"lime", {0, 1, 0, 1}},          {"blue", {0, 0, 1, 1}},
        {"yellow", {1, 1, 0, 1}},       {"cyan", {0, 1, 1, 1}},          {"magenta", {1, 0, 1, 1}},
        {"grey", {0.5f, 0.5f, 0.5f, 1}}, {"gray", {0.5f, 0.5f, 0.5f, 1}}, {"orange", {1, 0.647f, 0, 1}},
        {"purple", {0.5f, 0, 0.5f, 1}}, {"brown", {0.647f, 0.165f, 0.165f, 1}},
    };
    for (const Named& n : NAMES) {
        if (n.Name == value) return n.Value;
    }
    return std::nullopt;
}

std::optional<float> ParseSize(std::string_view value) {
    if (value.size() >= 2 && (value.front() == '"' || value.front() == '\'') && value.back() == value.front()) {
        value = value.substr(1, value.size() - 2);
    }
    float size = 0.0f;
    const auto [end, error] = std::from_chars(value.data(), value.data() + value.size(), size);
    // The whole value must be a number, so "12px" is refused. The negated test also catches NaN,
    // and the upper limit catches infinity.
    if (error != std::errc() || end != value.data() + value.size() || !(size > 0.0f) || size > 1000.0f) return std::nullopt;
    return size;
}

enum class Tag { Bold, Italic, Color, Size };

// An entry in the stack of open tags. TryTag stores the style from before the tag here, and
// TryClose goes back to it.
struct Style {
    Tag Kind;
    TextRun Run;   // the style in force inside the tag
};

// Goes through the source once, collecting characters in current.Text under the current style.
// Each accepted tag flushes that text as a run and then changes the style, so "a<b>c</b>" gives a
// plain "a" and a bold "c". Parse moves the runs out, so a parser is good for one string.
class RichTextParser {
public:
    RichTextParser(const TextRun& base, float scale) : scale(scale), baseAlpha(base.Tint.a) { current = base; current.Text.clear(); }

    std::vector<TextRun> Parse(std::string_view source) {
        size_t i = 0;
        while (i < source.size()) {
            const char c = source[i];
            if (c == '<') {
                const size_t close = source.find('>', i + 1);
                // When the tag is refused, only the '<' is taken as text and scanning resumes
                // right after it. In "<<b>" the first '<' is shown and the second still opens
                // bold.
                if (close != std::string_view::npos && TryTag(source.substr(i + 1, close - i - 1))) {
                    i = close + 1;
                    continue;
                }
            } else if (c == '&') {
                // The decoded '<' goes straight into the text and is never looked at again, so it
                // can't start a tag.
                if (source.substr(i, 4) == "&lt;") { current.Text += '<'; i += 4; continue; }
                if (source.substr(i, 5) == "&amp;") { current.Text += '&'; i += 5; continue; }
            }
            current.Text += c;
            ++i;
        }
        // The text after the last tag is still pending here. Tags left open simply apply to the
        // end.
        Flush();
        return std::move(runs);
    }

private:
    // Returns false before touching any state, so a refused tag has no effect on the style or the
    // runs.
    bool TryTag(std::string_view body) {
        if (!body.empty() && body[0] == '/') return TryClose(body.substr(1));
        const size_t eq = body.find('=');
        const std::string_view name = body.substr(0, eq);
        const std::string_view value = eq == std::string_view::npos ? std::string_view() : body.substr(eq + 1);
        TextRun next = current;
        next.Text.clear();
        Tag kind;
        if (name == "b" && eq == std::string_view::npos) { kind = Tag::Bold; next.Bold = true; }
        else if (name == "i" && eq == std::string_view::npos) { kind = Tag::Italic; next.Italic = true; }
        else if (name == "color") {
            const auto colour = ParseColor(value);
            if (!colour) return false;
            kind = Tag::Color;
            next.Tint = *colour;
            // Multiplied by the label's own alpha, not the enclosing tag's, so nested colours
            // don't compound: 0.5 inside 0.5 stays 0.5 on an opaque label.
            next.Tint.a *= baseAlpha;   // a fading label fades its coloured words too
        } else if (name == "size") {
            const auto size = ParseSize(value);
            if (!size) return false;
            kind = Tag::Size;
            // The base size arrives already scaled, so only sizes written in tags are multiplied
            // here: 20 at scale 2 becomes 40.
            next.Size = *size * scale;
        } else {
            return false;
        }
        // Must come before the style changes, or the text ahead of the tag would take on the new
        // look.
        Flush();
        stack.push_back({kind, current});   // remembered to restore on close
        current = next;
        return true;
    }

    bool TryClose(std::string_view name) {
        std::optional<Tag> kind;
        if (name == "b") kind = Tag::Bold;
        else if (name == "i") kind = Tag::Italic;
        else if (name == "color") kind = Tag::Color;
        else if (name == "size") kind = Tag::Size;
        // Only the innermost open tag can be closed. In "<b><i>x</b>" the "</b>" shows as text and
        // both styles stay on.
        if (!kind || stack.empty() || stack.back().Kind != *kind) return false;
        Flush();
        current = stack.back().Run;
        current.Text.clear();
        stack.pop_back();
        return true;
    }

    void Flush() {
        // Tags with nothing between them add no empty run.
        if (current.Text.empty()) return;
        runs.push_back(current);
        current.Text.clear();
    }

    float scale;
    float baseAlpha;
    TextRun current;
    std::vector<Style> stack;
    std::vector<TextRun> runs;
};

}  // namespace

void Text::SetText(std::string value) {
    if (value == text) return;   // counters set every frame stay at rest
    text = std::move(value);
    MarkLayoutDirty();
}

// Escapes in one pass, so a raw "&lt;" becomes "&amp;lt;" and is shown as it was typed. Use it
// only for labels with rich text on, since otherwise the escapes themselves would be visible.
std::string Text::EscapeRichText(std::string_view raw) {
    std::string out;
    out.reserve(raw.size());
    for (const char c : raw) {
        if (c == '<') out += "&lt;";
        else if (c == '&') out += "&amp;";
        else out += c;
    }
    return out;
}

std::vector<TextRun> Text::ParseRichText(std::string_view source, const TextRun& base, float sizeScale) {
    return RichTextParser(base, sizeScale).Parse(source);
}

std::vector<TextRun> Text::BuildRuns(float sizeScale) const {
    TextRun base;
    base.Size = std::max(1.0f, fontSize) * sizeScale;
    base.Tint = GetDrawColor();
    // The font style is read as bits: 1 is bold, 2 is italic.
    base.Bold = (static_cast<int>(fontStyle) & 1) != 0;
    base.Italic = (static_cast<int>(fontStyle) & 2) != 0;
    // Without rich text the whole string is one run, with tags and escapes shown literally.
    if (!supportRichText) {
        base.Text = text;
        return {base};
    }
    return ParseRichText(text, base, sizeScale);
}

TextSettings Text::MakeSettings() const {
    TextSettings settings;
    settings.Alignment = alignment;
    settings.Wrap = wrap;
    settings.LineSpacing = lineSpacing;
    return settings;
}

void Text::Draw(CanvasRenderer& renderer, float alpha) {
    const RectTransform* rect = GetRectTransform();
    if (rect == nullptr || text.empty()) return;
    // Canvas units to screen pixels: the canvas's scale times any scaling in between.
    const float scale = std::abs(rect->GetLossyScale().x);
    const Rect area = rect->GetWorldRect();
    const int flags = static_cast<int>(alignment) | (wrap ? 16 : 0) | (supportRichText ? 32 : 0) | (static_cast<int>(fontStyle) << 6);
    // The colour is compared too because it is baked into the runs. The alpha argument is applied
    // only when drawing, so fading through it doesn't remake the layout.
    if (layoutText != text || layoutBox != area.Size() || layoutScale != scale || layoutFontSize != fontSize
        || layoutColor != GetDrawColor() || layoutFlags != flags) {
        TextSettings settings = MakeSettings();
        const std::vector<TextRun> runs = BuildRuns(scale);
        layout = LayoutText(runs, settings, area.Size());
        layoutText = text;
        layoutBox = area.Size();
        layoutScale = scale;
        layoutFontSize = fontSize;
        layoutColor = GetDrawColor();
        layoutFlags = flags;
    }
    // Placed after the layout step, so GetLastLayout is current even for a fully faded label.
    if (alpha <= 0.0f) return;
    renderer.DrawTextLayout(layout, area.Min(), alpha);
}

// Width and height are cached in two steps. The width depends on the text and its look, while the
// height also depends on the rectangle's width and is measured only when asked for.
float Text::GetPreferredSize(int axis) const {
    if (text.empty()) return 0.0f;
    const RectTransform* rect = GetRectTransform();
    const float width = rect != nullptr && wrap ? rect->GetRect().Width : 0.0f;
    const float flags = static_cast<float>(static_cast<int>(alignment) | (wrap ? 16 : 0) | (supportRichText ? 32 : 0)
                                           | (static_cast<int>(fontStyle) << 6)) + lineSpacing * 1024.0f;
    // Glyphs are drawn at whole pixel sizes of fontSize × scale, whose advances don't scale
    // exactly: a width measured at scale 1 can be too narrow for the drawn text, which then wraps.
    const float lossy = rect != nullptr ? std::abs(rect->GetLossyScale().x) : 1.0f;
    // The results are divided by this scale, so a zero or non-finite one is replaced by 1.
    const float scale = std::isfinite(lossy) && lossy > 0.0f ? lossy : 1.0f;
    if (measuredText != text || measuredKey[0] != fontSize || measuredKey[2] != flags || measuredKey[3] != scale) {
        measuredText = text;
        measuredKey[0] = fontSize;
        measuredKey[2] = flags;
        measuredKey[3] = scale;
        TextSettings settings = MakeSettings();
        // The preferred width must not depend on the current one, or a narrow rectangle would keep
        // itself narrow.
        settings.Wrap = false;
        // A hair of slack, so that the width times the scale never comes out a rounding error
        // narrower than the text (which would wrap its last word).
        const float pixels = MeasureText(BuildRuns(scale), settings).x;
        // 100 pixels at scale 2 gives 50.025 units, which scales back to 100.05, just wider than
        // the text.
        measured.x = pixels > 0.0f ? (pixels + 0.05f) / scale : 0.0f;
        measuredHeightValid = false;
    }
    if (axis == 0) return measured.x;
    if (!measuredHeightValid || measuredKey[1] != width) {
        measuredKey[1] = width;
        // Wrapping happens in pixels: a width of 200 at scale 1.5 wraps at 300, and a height of 60
        // pixels comes back as 40 units.
        measured.y = MeasureText(BuildRuns(scale), MakeSettings(), width * scale).y / scale;
        measuredHeightValid = true;
    }
    return measured.y;
}

}  // namespace engine
