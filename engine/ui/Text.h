#pragma once
// A text label: size (canvas units), colour, alignment, wrapping and line spacing, with the
// rich-text tags <b>, <i>, <color=#RRGGBB[AA] or name> and <size=N> (each closed by its </tag>).
// A tag that is malformed or closes nothing shows as plain text. Text from outside (player
// names, server messages) goes through EscapeRichText first so that it can't open a tag.
#include "engine/render/FontLibrary.h"
#include "engine/render/TextLayout.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/LayoutElement.h"

#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Text : public Graphic, public ILayoutElement {
public:
    Text() { raycastTarget = false; }

    // Setting the text or its look queues the layout (a label's preferred size follows them).
    const std::string& GetText() const { return text; }
    void SetText(std::string value);

    float GetFontSize() const { return fontSize; }
    void SetFontSize(float value) { SetLayoutProperty(fontSize, value); }   // canvas units per em, > 0
    TextAnchor GetAlignment() const { return alignment; }
    void SetAlignment(TextAnchor value) { SetLayoutProperty(alignment, value); }
    bool GetWrap() const { return wrap; }
    void SetWrap(bool value) { SetLayoutProperty(wrap, value); }   // off: lines break only at '\n'
    float GetLineSpacing() const { return lineSpacing; }
    void SetLineSpacing(float value) { SetLayoutProperty(lineSpacing, value); }
    bool GetSupportRichText() const { return supportRichText; }
    void SetSupportRichText(bool value) { SetLayoutProperty(supportRichText, value); }
    FontStyle GetFontStyle() const { return fontStyle; }
    void SetFontStyle(FontStyle value) { SetLayoutProperty(fontStyle, value); }

    // Makes outside text show literally: '<' and '&' become "&lt;" and "&amp;".
    static std::string EscapeRichText(std::string_view raw);
    // Splits text into styled runs. sizeScale multiplies every size (the canvas scale).
    static std::vector<TextRun> ParseRichText(std::string_view source, const TextRun& base, float sizeScale = 1.0f);
    // The runs this label draws at a canvas scale.
    std::vector<TextRun> BuildRuns(float sizeScale) const;
    TextSettings MakeSettings() const;

    void Draw(CanvasRenderer& renderer, float alpha) override;
    // The layout drawn last (screen pixels, relative to the rectangle's bottom-left corner).
    const TextLayout& GetLastLayout() const { return layout; }

    ILayoutElement* AsLayoutElement() override { return this; }
    float GetMinSize(int) const override { return 0.0f; }
    // Width: the unwrapped text's width; height: the text's height wrapped at the current width.
    // Measured at the canvas's scale, as the text is drawn (glyphs don't scale exactly with
    // their size), and given back in canvas units.
    float GetPreferredSize(int axis) const override;
    float GetFlexibleSize(int) const override { return -1.0f; }

private:
    std::string text;
    float fontSize = 14.0f;
    TextAnchor alignment = TextAnchor::UpperLeft;
    bool wrap = true;
    float lineSpacing = 1.0f;
    bool supportRichText = true;
    FontStyle fontStyle = FontStyle::Regular;
    // Cache: the layout is remade only when what it was made from changes.
    TextLayout layout;
    std::string layoutText;
    glm::vec2 layoutBox{-1.0f};
    float layoutScale = -1.0f;
    float layoutFontSize = -1.0f;
    Color layoutColor{-1.0f};
    int layoutFlags = -1;
    // Cache of the preferred sizes: measuring runs every frame while a layout group asks.
    mutable std::string measuredText;
    mutable float measuredKey[4] = {-1.0f, -1.0f, -1.0f, -1.0f};   // font size, width, flags, canvas scale
    mutable glm::vec2 measured{0.0f};
    mutable bool measuredHeightValid = false;
};

}  // namespace engine
