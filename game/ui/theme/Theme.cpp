/*
 * Turns a JSON theme document into the ThemeData that screens read, laid over built-in values so
 * that a missing or rejected member keeps what it had. Theme::Read fixes the order: the palette,
 * the style colours copied from it, sizes and the touch minimum, the widgets' own values, and last
 * a check across members. Problems gather on the AssetReader while reading goes on. Install then
 * puts the result into the one ThemeData behind Current, sets the loaded flag and logs the
 * problems; Get loads on first use and Reset clears the flag.
 */
#include "game/ui/theme/Theme.h"

#include "engine/core/Debug.h"

#include <fmt/format.h>

#include <algorithm>
#include <initializer_list>
#include <utility>

namespace kuvo {

namespace {

using engine::Color;

// Ties a colour's name in the file to a pointer to its member, so the same table serves
// ReadPalette, which writes through the pointer, and FindColor, which reads through it.
struct PaletteEntry {
    std::string_view Name;
    Color ThemePalette::*Member;
};

// A colour added to ThemePalette needs a row here as well: without one the file can't set it and
// FindColor can't find it. Names are compared exactly, case included.
constexpr PaletteEntry PALETTE[] = {
    {"Background", &ThemePalette::Background},
    {"Panel", &ThemePalette::Panel},
    {"PanelBorder", &ThemePalette::PanelBorder},
    {"PanelShade", &ThemePalette::PanelShade},
    {"PanelInset", &ThemePalette::PanelInset},
    {"Header", &ThemePalette::Header},
    {"HeaderShade", &ThemePalette::HeaderShade},
    {"ButtonPrimary", &ThemePalette::ButtonPrimary},
    {"ButtonPrimaryShade", &ThemePalette::ButtonPrimaryShade},
    {"ButtonSecondary", &ThemePalette::ButtonSecondary},
    {"ButtonSecondaryShade", &ThemePalette::ButtonSecondaryShade},
    {"ButtonDanger", &ThemePalette::ButtonDanger},
    {"ButtonDangerShade", &ThemePalette::ButtonDangerShade},
    {"ButtonLight", &ThemePalette::ButtonLight},
    {"ButtonLightShade", &ThemePalette::ButtonLightShade},
    {"ButtonDisabled", &ThemePalette::ButtonDisabled},
    {"ButtonDisabledShade", &ThemePalette::ButtonDisabledShade},
    {"TextDark", &ThemePalette::TextDark},
    {"TextLight", &ThemePalette::TextLight},
    {"TextMuted", &ThemePalette::TextMuted},
    {"TextDisabled", &ThemePalette::TextDisabled},
    {"StarGold", &ThemePalette::StarGold},
    {"StarGrey", &ThemePalette::StarGrey},
    {"Gem", &ThemePalette::Gem},
    {"Energy", &ThemePalette::Energy},
    {"Token", &ThemePalette::Token},
    {"ProgressTrack", &ThemePalette::ProgressTrack},
    {"ProgressFill", &ThemePalette::ProgressFill},
    {"Chip", &ThemePalette::Chip},
    {"Badge", &ThemePalette::Badge},
    {"Dim", &ThemePalette::Dim},
    {"Focus", &ThemePalette::Focus},
};

// The colours of every style come from the palette unless the file gives a style its own, so a
// palette change alone restyles every widget.
void ColourStylesFromPalette(ThemeData& theme) {
    // The colours are copied, not linked, so this has to run again after the palette changes. It
    // overwrites the styles' colours, so it must also run before the file's own style colours are
    // read.
    const ThemePalette& p = theme.Palette;
    auto panel = [&](PanelStyle style, Color fill, Color border, Color shade) {
        PanelStyleData& s = theme.Panels[static_cast<size_t>(style)];
        s.Fill = fill;
        s.Border = border;
        s.Shade = shade;
    };
    panel(PanelStyle::Popup, p.Panel, p.PanelBorder, p.PanelShade);
    panel(PanelStyle::Card, p.Panel, p.PanelBorder, p.PanelShade);
    // All three colours are the same, so a theme that gives this style a border width shows no
    // edge until it also gives a Border colour.
    panel(PanelStyle::Inset, p.PanelInset, p.PanelInset, p.PanelInset);
    panel(PanelStyle::Header, p.Header, p.Header, p.HeaderShade);
    panel(PanelStyle::Chip, p.Chip, p.Chip, p.Chip);
    auto button = [&](ButtonStyle style, Color fill, Color shade, Color label) {
        ButtonStyleData& s = theme.Buttons[static_cast<size_t>(style)];
        s.Fill = fill;
        s.Shade = shade;
        s.Label = label;
    };
    button(ButtonStyle::Primary, p.ButtonPrimary, p.ButtonPrimaryShade, p.TextLight);
    button(ButtonStyle::Secondary, p.ButtonSecondary, p.ButtonSecondaryShade, p.TextLight);
    button(ButtonStyle::Danger, p.ButtonDanger, p.ButtonDangerShade, p.TextLight);
    // The built-in face of this style is white, as is TextLight, so its label takes the dark text
    // colour to stay readable.
    button(ButtonStyle::Light, p.ButtonLight, p.ButtonLightShade, p.TextDark);
    theme.ButtonStates.DisabledFill = p.ButtonDisabled;
    theme.ButtonStates.DisabledShade = p.ButtonDisabledShade;
    theme.ButtonStates.DisabledLabel = p.TextDisabled;
    theme.ProgressBar.Track = p.ProgressTrack;
    theme.ProgressBar.Fill = p.ProgressFill;
    theme.ProgressBar.Label = p.TextLight;
    theme.Stars.Earned = p.StarGold;
    theme.Stars.Unearned = p.StarGrey;
    theme.Chip.Label = p.TextLight;
}

// Returns 0 to 15, or -1 for any other character; the caller tests for -1 before it combines two
// digits.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// "#RRGGBB" or "#RRGGBBAA".
std::optional<Color> ParseHexColor(std::string_view text) {
    // Checking the length first also keeps text[0] and the digit pairs below within the string, an
    // empty one included.
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text[0] != '#') return std::nullopt;
    // Alpha starts opaque, because the seven-character form has no pair to set it.
    Color out{0.0f, 0.0f, 0.0f, 1.0f};
    // Each pass reads one channel from two digits. Seven characters give passes 0 to 2, nine give
    // 0 to 3. In "#FF8000" the second pair is 8 * 16 + 0 = 128, so green becomes 128 / 255, about
    // 0.502.
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        const int hi = HexDigit(text[1 + i * 2]), lo = HexDigit(text[2 + i * 2]);
        if (hi < 0 || lo < 0) return std::nullopt;
        out[static_cast<int>(i)] = static_cast<float>(hi * 16 + lo) / 255.0f;
    }
    return out;
}

// The member readers of one theme document: every value is range-checked, and a member the
// theme doesn't know is reported, so a misspelt key can't be ignored without a word.
class ThemeReader {
public:
    // Keeps references to both arguments, so they must outlive this object. The theme is needed
    // here for looking up palette names in Colour.
    ThemeReader(AssetReader& reader, ThemeData& theme) : reader(reader), theme(theme) {}

    // Runs `body` on the object member `name` of `parent`, with the member path set; a missing
    // member is silently skipped (the built-in look stays).
    template <typename Body> void Section(const Json& parent, std::string_view name, Body body) {
        auto found = parent.find(name);
        if (found == parent.end()) return;
        // A member of the wrong type is reported and its body isn't run, so everything under it
        // keeps its present values.
        if (!found->is_object()) {
            reader.AddProblemAt(name, "is not an object");
            return;
        }
        reader.Within(name, [&] { body(*found); });
    }

    // Reports unknown keys but doesn't stop the reading, so the known members beside them still
    // take effect. The list must match the reads that follow it: a new member has to be added in
    // both places.
    void ExpectOnly(const Json& object, std::initializer_list<std::string_view> known) {
        for (auto it = object.begin(); it != object.end(); ++it) {
            bool isKnown = false;
            for (std::string_view name : known) isKnown = isKnown || it.key() == name;
            if (!isKnown) reader.AddProblemAt(it.key(), "is not a member of the theme");
        }
    }

    void Number(const Json& object, std::string_view field, float& value, float low, float high) {
        // The present value is passed along as the fallback for the read. An out-of-range result
        // leaves the member unchanged; it is not clamped to the nearest limit.
        const float read = reader.ReadFloat(object, field, value);
        // Written as a negated "inside" test so that NaN, for which both comparisons are false, is
        // rejected too.
        if (!(read >= low && read <= high)) {
            reader.AddProblemAt(field, fmt::format("is {} but must be in [{}, {}]", read, low, high));
            return;
        }
        value = read;
    }

    // A colour as "#RRGGBB[AA]", or (when palette names are allowed) the name of a palette colour.
    void Colour(const Json& object, std::string_view field, Color& value, bool allowPaletteName = true) {
        auto found = object.find(field);
        if (found == object.end()) return;
        // Anything but a string is turned into its JSON text, which can't begin with "#", so it
        // fails the hex parse and ends in the problem report below.
        const std::string text = found->is_string() ? found->get<std::string>() : found->dump();
        if (const std::optional<Color> hex = ParseHexColor(text)) {
            value = *hex;
            return;
        }
        if (allowPaletteName && found->is_string()) {
            // Looks in the theme being read, so a style that names "ButtonPrimary" gets the file's
            // colour if the file changed it. That holds because the palette is read before any
            // style.
            if (const std::optional<Color> named = theme.Palette.FindColor(text)) {
                value = *named;
                return;
            }
        }
        reader.AddProblemAt(
            field, fmt::format("is {}, not a colour ({})", found->dump(),
                               allowPaletteName ? "#RRGGBB, #RRGGBBAA or a palette name" : "#RRGGBB or #RRGGBBAA"));
    }

    // Reads an object whose keys are style names, handing each style's object and its slot in the
    // array to readOne. ReadOne::Style gives the element type. The enum value is the array index,
    // so the enumerators must run from 0 without gaps.
    template <typename E, size_t N, typename ReadOne> void Styles(const Json& parent, std::string_view name,
                                                                  std::array<typename ReadOne::Style, N>& styles,
                                                                  ReadOne readOne) {
        Section(parent, name, [&](const Json& section) {
            for (auto it = section.begin(); it != section.end(); ++it) {
                const std::optional<E> style = EnumParse<E>(it.key());
                // Comparing with EnumName demands the exact spelling, whatever else EnumParse may
                // accept.
                if (!style || it.key() != EnumName(*style)) {
                    reader.AddProblemAt(it.key(), "names no style");
                    continue;
                }
                // Looks the key up again through Section to get the object check and the longer
                // member path, such as Buttons.Primary, for problems inside it.
                Section(section, it.key(), [&](const Json& one) { readOne(one, styles[static_cast<size_t>(*style)]); });
            }
        });
    }

    AssetReader& GetReader() { return reader; }

private:
    AssetReader& reader;
    ThemeData& theme;
};

constexpr float MAX_SIZE = 400.0f;  // canvas units; larger is a slip of the keyboard
constexpr float MAX_SECONDS = 5.0f;

void ReadPalette(ThemeReader& r, const Json& doc, ThemeData& theme) {
    // Walks the keys of the file rather than the table, so an unknown name is reported here and
    // ExpectOnly isn't needed.
    r.Section(doc, "Palette", [&](const Json& palette) {
        for (auto it = palette.begin(); it != palette.end(); ++it) {
            const PaletteEntry* entry = nullptr;
            for (const PaletteEntry& e : PALETTE)
                if (e.Name == it.key()) entry = &e;
            if (entry == nullptr) {
                r.GetReader().AddProblemAt(it.key(), "is not a palette colour of the theme");
                continue;
            }
            // Palette names are refused here, because a colour defined by another would depend on
            // which of the two had been read first.
            r.Colour(palette, it.key(), theme.Palette.*(entry->Member), false);
        }
    });
}

// Has to run before ReadWidgets, which takes the touch minimum read here as the lower limit for
// button sizes.
void ReadLayout(ThemeReader& r, const Json& doc, ThemeData& theme) {
    r.Section(doc, "FontSizes", [&](const Json& s) {
        for (auto it = s.begin(); it != s.end(); ++it) {
            const std::optional<TextSize> size = EnumParse<TextSize>(it.key());
            // The same exact-spelling test as for styles; the enum value then picks the slot in
            // FontSizes.
            if (!size || it.key() != EnumName(*size)) {
                r.GetReader().AddProblemAt(it.key(), "names no font size");
                continue;
            }
            r.Number(s, it.key(), theme.FontSizes[static_cast<size_t>(*size)], 8.0f, 200.0f);
        }
    });
    r.Section(doc, "Spacing", [&](const Json& s) {
        r.ExpectOnly(s, {"Padding", "Gap", "SmallGap", "ScreenMargin", "CornerRadius"});
        r.Number(s, "Padding", theme.Spacing.Padding, 0.0f, MAX_SIZE);
        r.Number(s, "Gap", theme.Spacing.Gap, 0.0f, MAX_SIZE);
        r.Number(s, "SmallGap", theme.Spacing.SmallGap, 0.0f, MAX_SIZE);
        r.Number(s, "ScreenMargin", theme.Spacing.ScreenMargin, 0.0f, MAX_SIZE);
        r.Number(s, "CornerRadius", theme.Spacing.CornerRadius, 0.0f, 128.0f);
    });
    r.Section(doc, "Canvas", [&](const Json& s) {
        r.ExpectOnly(s, {"ReferenceWidth", "ReferenceHeight", "MatchWidthOrHeight"});
        r.Number(s, "ReferenceWidth", theme.Canvas.ReferenceResolution.x, 320.0f, 4096.0f);
        r.Number(s, "ReferenceHeight", theme.Canvas.ReferenceResolution.y, 320.0f, 4096.0f);
        r.Number(s, "MatchWidthOrHeight", theme.Canvas.MatchWidthOrHeight, 0.0f, 1.0f);
    });
    // A theme may raise the touch minimum but not go below MIN_TOUCH_SIZE: 48 is reported and the
    // built-in 64 stays. The upper limit of 200 is under MAX_SIZE, so the range for a button's
    // height can't become empty.
    r.Number(doc, "MinTouchSize", theme.MinTouchSize, Theme::MIN_TOUCH_SIZE, 200.0f);
    r.Section(doc, "Animation", [&](const Json& s) {
        r.ExpectOnly(s, {"ButtonPress", "PopupShow", "PopupHide", "Fade", "CountUp", "StarPop"});
        r.Number(s, "ButtonPress", theme.Animation.ButtonPress, 0.0f, MAX_SECONDS);
        r.Number(s, "PopupShow", theme.Animation.PopupShow, 0.0f, MAX_SECONDS);
        r.Number(s, "PopupHide", theme.Animation.PopupHide, 0.0f, MAX_SECONDS);
        r.Number(s, "Fade", theme.Animation.Fade, 0.0f, MAX_SECONDS);
        r.Number(s, "CountUp", theme.Animation.CountUp, 0.0f, MAX_SECONDS);
        r.Number(s, "StarPop", theme.Animation.StarPop, 0.0f, MAX_SECONDS);
    });
}

// The function object Styles calls for each panel in the file. Members the file leaves out keep
// the shape from ThemeData's constructor and the colours from the palette.
struct PanelReader {
    using Style = PanelStyleData;
    ThemeReader& r;
    void operator()(const Json& s, PanelStyleData& panel) const {
        r.ExpectOnly(s, {"Fill", "Border", "Shade", "CornerRadius", "BorderWidth", "ShadeDepth", "Padding"});
        r.Colour(s, "Fill", panel.Fill);
        r.Colour(s, "Border", panel.Border);
        r.Colour(s, "Shade", panel.Shade);
        r.Number(s, "CornerRadius", panel.CornerRadius, 0.0f, 128.0f);
        r.Number(s, "BorderWidth", panel.BorderWidth, 0.0f, 32.0f);
        r.Number(s, "ShadeDepth", panel.ShadeDepth, 0.0f, 32.0f);
        r.Number(s, "Padding", panel.Padding, 0.0f, MAX_SIZE);
    }
};

struct ButtonReader {
    using Style = ButtonStyleData;
    ThemeReader& r;
    // A copy of the theme's MinTouchSize, taken when ReadWidgets makes this reader, so a later
    // change to the theme wouldn't reach it.
    float minTouch;
    void operator()(const Json& s, ButtonStyleData& button) const {
        r.ExpectOnly(s, {"Fill", "Shade", "Label", "CornerRadius", "Height", "MinWidth", "LipHeight", "FontSize",
                         "PaddingX", "IconSize"});
        r.Colour(s, "Fill", button.Fill);
        r.Colour(s, "Shade", button.Shade);
        r.Colour(s, "Label", button.Label);
        r.Number(s, "CornerRadius", button.CornerRadius, 0.0f, 128.0f);
        // A button smaller than a fingertip is a fault of the theme, not a choice.
        r.Number(s, "Height", button.Height, minTouch, MAX_SIZE);
        r.Number(s, "MinWidth", button.MinWidth, minTouch, MAX_SIZE * 2.0f);
        r.Number(s, "LipHeight", button.LipHeight, 0.0f, 32.0f);
        r.Number(s, "FontSize", button.FontSize, 8.0f, 200.0f);
        r.Number(s, "PaddingX", button.PaddingX, 0.0f, MAX_SIZE);
        r.Number(s, "IconSize", button.IconSize, 8.0f, MAX_SIZE);
    }
};

void ReadWidgets(ThemeReader& r, const Json& doc, ThemeData& theme) {
    // The enum is named explicitly because it can't be deduced from the arguments; the array's
    // length and the reader's type are.
    r.Styles<PanelStyle>(doc, "Panels", theme.Panels, PanelReader{r});
    r.Styles<ButtonStyle>(doc, "Buttons", theme.Buttons, ButtonReader{r, theme.MinTouchSize});
    r.Section(doc, "ButtonStates", [&](const Json& s) {
        ButtonStatesData& b = theme.ButtonStates;
        // DisabledFill, DisabledShade and DisabledLabel already hold palette colours at this
        // point, and a value here replaces them for all button styles.
        r.ExpectOnly(
            s, {"PressedTint", "PressedOffset", "DisabledFill", "DisabledShade", "DisabledLabel", "DisabledIconAlpha"});
        r.Number(s, "PressedTint", b.PressedTint, 0.0f, 1.0f);
        r.Number(s, "PressedOffset", b.PressedOffset, 0.0f, 32.0f);
        r.Colour(s, "DisabledFill", b.DisabledFill);
        r.Colour(s, "DisabledShade", b.DisabledShade);
        r.Colour(s, "DisabledLabel", b.DisabledLabel);
        r.Number(s, "DisabledIconAlpha", b.DisabledIconAlpha, 0.0f, 1.0f);
    });
    r.Section(doc, "ProgressBar", [&](const Json& s) {
        ProgressBarData& p = theme.ProgressBar;
        r.ExpectOnly(s, {"Track", "Fill", "Label", "Height", "Inset", "FontSize"});
        r.Colour(s, "Track", p.Track);
        r.Colour(s, "Fill", p.Fill);
        r.Colour(s, "Label", p.Label);
        r.Number(s, "Height", p.Height, 8.0f, MAX_SIZE);
        r.Number(s, "Inset", p.Inset, 0.0f, 32.0f);
        r.Number(s, "FontSize", p.FontSize, 8.0f, 200.0f);
    });
    r.Section(doc, "Stars", [&](const Json& s) {
        StarsData& st = theme.Stars;
        r.ExpectOnly(s, {"Earned", "Unearned", "Size", "Gap", "MiddleRaise"});
        r.Colour(s, "Earned", st.Earned);
        r.Colour(s, "Unearned", st.Unearned);
        r.Number(s, "Size", st.Size, 8.0f, MAX_SIZE);
        r.Number(s, "Gap", st.Gap, 0.0f, MAX_SIZE);
        r.Number(s, "MiddleRaise", st.MiddleRaise, 0.0f, MAX_SIZE);
    });
    r.Section(doc, "Chip", [&](const Json& s) {
        ChipData& c = theme.Chip;
        r.ExpectOnly(s, {"Label", "Height", "MinWidth", "IconSize", "FontSize"});
        r.Colour(s, "Label", c.Label);
        r.Number(s, "Height", c.Height, 16.0f, MAX_SIZE);
        r.Number(s, "MinWidth", c.MinWidth, 16.0f, MAX_SIZE * 2.0f);
        r.Number(s, "IconSize", c.IconSize, 8.0f, MAX_SIZE);
        r.Number(s, "FontSize", c.FontSize, 8.0f, 200.0f);
    });
}

// What one style's numbers imply for another, checked once everything is read: the lip a face
// sinks into must be at least as deep as the press.
void CheckConsistency(AssetReader& reader, ThemeData& theme) {
    // Goes through every button style, not just those in the file, because a change to
    // PressedOffset or MinTouchSize also affects styles the file doesn't mention.
    for (const auto& [style, name] : EnumTable<ButtonStyle>::Entries) {
        ButtonStyleData& b = theme.Buttons[static_cast<size_t>(style)];
        // With PressedOffset raised to 10 and the built-in lip of 8, each style left at 8 is
        // reported and its lip becomes 10. The lip gives way, not the press, since the press is
        // shared by all styles.
        if (b.LipHeight < theme.ButtonStates.PressedOffset) {
            reader.AddProblem(fmt::format("Buttons.{}.LipHeight {} is less than ButtonStates.PressedOffset {}", name,
                                          b.LipHeight, theme.ButtonStates.PressedOffset));
            b.LipHeight = theme.ButtonStates.PressedOffset;
        }
        // The touch floor may have been raised after a style's own check.
        b.Height = std::max(b.Height, theme.MinTouchSize);
        // Raised without a problem report: with MinTouchSize at 100, a style that keeps the
        // built-in height of 84 simply becomes 100 high.
        b.MinWidth = std::max(b.MinWidth, theme.MinTouchSize);
    }
}

// The single stored theme, built on first use. Later loads assign into this same object, so a
// reference from Theme::Get stays valid and shows the new values, while colours already copied to
// widgets don't change.
ThemeData& Current() {
    static ThemeData current;
    return current;
}

}  // namespace

// Returns a copy, found by a linear search of the table.
std::optional<Color> ThemePalette::FindColor(std::string_view name) const {
    for (const PaletteEntry& e : PALETTE)
        if (e.Name == name) return this->*(e.Member);
    return std::nullopt;
}

// The in-class initialisers have run before this body, so the palette and every other default are
// already in place; what remains is the shape of each panel style and the colours taken from the
// palette.
ThemeData::ThemeData() {
    auto panel = [this](PanelStyle style, float radius, float border, float shade, float padding) {
        PanelStyleData& s = Panels[static_cast<size_t>(style)];
        s.CornerRadius = radius;
        s.BorderWidth = border;
        s.ShadeDepth = shade;
        s.Padding = padding;
    };
    panel(PanelStyle::Popup, 36.0f, 6.0f, 10.0f, 32.0f);
    panel(PanelStyle::Card, 26.0f, 5.0f, 7.0f, 20.0f);
    panel(PanelStyle::Inset, 20.0f, 0.0f, 0.0f, 16.0f);
    panel(PanelStyle::Header, 26.0f, 0.0f, 8.0f, 16.0f);
    // The radius of 32 is half the built-in chip height of 64, which rounds the ends fully.
    panel(PanelStyle::Chip, 32.0f, 0.0f, 0.0f, 10.0f);
    Buttons[static_cast<size_t>(ButtonStyle::Light)].FontSize = 30.0f;
    ColourStylesFromPalette(*this);
}

// The flag is set after a failed load too, so a broken file is read and logged once, not on every
// call.
const ThemeData& Theme::Get() {
    if (!loaded) Load(AssetReader::ContentDirectory());
    return Current();
}

ThemeData Theme::Read(const Json& document, AssetReader& reader) {
    // Starts from a complete built-in look, so returning early or skipping a member still yields a
    // usable theme.
    ThemeData theme;
    if (!document.is_object()) {
        reader.AddProblem("the theme is not a JSON object");
        return theme;
    }
    ThemeReader r(reader, theme);
    r.ExpectOnly(document, {"Palette", "FontSizes", "Spacing", "Canvas", "MinTouchSize", "Animation", "Panels",
                            "Buttons", "ButtonStates", "ProgressBar", "Stars", "Chip"});
    ReadPalette(r, document, theme);
    // The constructor coloured the styles from the built-in palette; this repeats it with the
    // file's palette, before ReadWidgets applies the colours that styles set for themselves.
    ColourStylesFromPalette(theme);
    ReadLayout(r, document, theme);
    ReadWidgets(r, document, theme);
    // Comes last because it compares members from different sections, which may each be valid
    // alone.
    CheckConsistency(reader, theme);
    return theme;
}

bool Theme::Load(const std::filesystem::path& contentDir) {
    AssetReader reader(FILE_NAME);
    const std::optional<Json> document = reader.LoadObjectFile(std::filesystem::absolute(contentDir / FILE_NAME));
    return Install(document, reader);
}

// The result counts as loaded, so later Get calls return it and don't read the file.
bool Theme::LoadFromText(std::string_view text, std::string_view where) {
    AssetReader reader{std::string(where)};
    const std::optional<Json> document = reader.ParseObjectText(text);
    return Install(document, reader);
}

void Theme::Reset() {
    // Takes effect at once: references obtained earlier show the built-in look until the next
    // load.
    Current() = ThemeData();
    loaded = false;
}

bool Theme::Install(const std::optional<Json>& document, AssetReader& reader) {
    // Replaces the whole theme, so nothing from an earlier load carries over.
    Current() = document ? Read(*document, reader) : ThemeData();
    loaded = true;
    if (!reader.HasProblems()) return true;
    reader.LogProblems();
    // False reports problems, not a missing theme: the members that were read correctly are
    // already in use.
    engine::Debug::LogError("Error: the theme has problems; the built-in look stands in for them");
    return false;
}

}  // namespace kuvo
