#pragma once
// The game's one look: palette, font sizes, spacing, panel and button styles, progress bars,
// stars, currency chips, animation lengths and the canvas scaling, read once from
// content/theme.json. Every screen takes its colours and sizes from here, so the screens match
// and a restyle is one file.
//
// Sizes are canvas units of the theme's canvas (UIFactory::ScreenCanvas): at 1280×720 one unit
// is one pixel, and a 720×1280 screen gets the same scale, so a layout that fits 720 units
// across and 720 down holds from 16:9 to 9:16. Colours in the file are "#RRGGBB" or
// "#RRGGBBAA"; a style may name a palette colour instead ("Fill": "ButtonPrimary").
//
//   const ThemeData& theme = Theme::Get();
//   label.SetColor(theme.Palette.TextDark);
//   const ButtonStyleData& play = theme.GetButton(ButtonStyle::Primary);
#include "engine/render/Color.h"
#include "game/core/content/AssetReader.h"
#include "game/core/types/EnumNames.h"

#include <array>
#include <filesystem>
#include <glm/glm.hpp>
#include <optional>
#include <string_view>

namespace kuvo {

enum class TextSize { Title, Heading, Body, Caption, BigNumber };
inline constexpr int TEXT_SIZE_COUNT = 5;

// Popup: a popup's window. Card: a cell or tile on a screen. Inset: a recessed well inside a
// panel (lists, reward rows). Header: a popup's title ribbon. Chip: a currency pill.
enum class PanelStyle { Popup, Card, Inset, Header, Chip };
inline constexpr int PANEL_STYLE_COUNT = 5;

// Primary: the action a screen is about (Play, Next, Buy). Secondary: the other choice (Replay).
// Danger: leaving or losing something (Quit, Close). Light: quiet actions and icon buttons.
enum class ButtonStyle { Primary, Secondary, Danger, Light };
inline constexpr int BUTTON_STYLE_COUNT = 4;

template <> struct EnumTable<TextSize> {
    static constexpr std::array<std::pair<TextSize, std::string_view>, TEXT_SIZE_COUNT> Entries{{
        {TextSize::Title, "Title"},
        {TextSize::Heading, "Heading"},
        {TextSize::Body, "Body"},
        {TextSize::Caption, "Caption"},
        {TextSize::BigNumber, "BigNumber"},
    }};
};
template <> struct EnumTable<PanelStyle> {
    static constexpr std::array<std::pair<PanelStyle, std::string_view>, PANEL_STYLE_COUNT> Entries{{
        {PanelStyle::Popup, "Popup"},
        {PanelStyle::Card, "Card"},
        {PanelStyle::Inset, "Inset"},
        {PanelStyle::Header, "Header"},
        {PanelStyle::Chip, "Chip"},
    }};
};
template <> struct EnumTable<ButtonStyle> {
    static constexpr std::array<std::pair<ButtonStyle, std::string_view>, BUTTON_STYLE_COUNT> Entries{{
        {ButtonStyle::Primary, "Primary"},
        {ButtonStyle::Secondary, "Secondary"},
        {ButtonStyle::Danger, "Danger"},
        {ButtonStyle::Light, "Light"},
    }};
};

// Named colours. "Shade" colours are the darker lip under a face of that colour.
struct ThemePalette {
    engine::Color Background{0.435f, 0.776f, 1.0f, 1.0f};
    engine::Color Panel{1.0f, 0.976f, 0.933f, 1.0f};
    engine::Color PanelBorder{0.957f, 0.698f, 0.341f, 1.0f};
    engine::Color PanelShade{0.773f, 0.498f, 0.204f, 1.0f};
    engine::Color PanelInset{0.949f, 0.886f, 0.780f, 1.0f};
    engine::Color Header{1.0f, 0.533f, 0.235f, 1.0f};
    engine::Color HeaderShade{0.812f, 0.361f, 0.110f, 1.0f};
    engine::Color ButtonPrimary{0.247f, 0.773f, 0.290f, 1.0f};
    engine::Color ButtonPrimaryShade{0.149f, 0.561f, 0.196f, 1.0f};
    engine::Color ButtonSecondary{0.184f, 0.584f, 0.996f, 1.0f};
    engine::Color ButtonSecondaryShade{0.110f, 0.408f, 0.773f, 1.0f};
    engine::Color ButtonDanger{1.0f, 0.357f, 0.373f, 1.0f};
    engine::Color ButtonDangerShade{0.769f, 0.204f, 0.220f, 1.0f};
    engine::Color ButtonLight{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color ButtonLightShade{0.737f, 0.773f, 0.843f, 1.0f};
    engine::Color ButtonDisabled{0.722f, 0.745f, 0.784f, 1.0f};
    engine::Color ButtonDisabledShade{0.541f, 0.565f, 0.608f, 1.0f};
    engine::Color TextDark{0.290f, 0.184f, 0.106f, 1.0f};
    engine::Color TextLight{1.0f, 1.0f, 1.0f, 1.0f};
    engine::Color TextMuted{0.533f, 0.427f, 0.333f, 1.0f};
    engine::Color TextDisabled{0.961f, 0.965f, 0.973f, 1.0f};
    engine::Color StarGold{1.0f, 0.800f, 0.200f, 1.0f};
    engine::Color StarGrey{0.765f, 0.780f, 0.816f, 1.0f};
    engine::Color Gem{0.835f, 0.333f, 1.0f, 1.0f};
    engine::Color Energy{1.0f, 0.702f, 0.0f, 1.0f};
    engine::Color Token{0.184f, 0.831f, 0.753f, 1.0f};
    engine::Color ProgressTrack{0.353f, 0.271f, 0.204f, 1.0f};
    engine::Color ProgressFill{0.353f, 0.851f, 0.337f, 1.0f};
    engine::Color Chip{0.114f, 0.216f, 0.373f, 0.80f};
    engine::Color Badge{1.0f, 0.255f, 0.275f, 1.0f};
    engine::Color Dim{0.071f, 0.043f, 0.165f, 0.70f};
    engine::Color Focus{0.424f, 0.235f, 1.0f, 1.0f};  // the ring round the button a keyboard or controller has selected

    // The palette's colour of that name ("TextDark"); nothing for an unknown name.
    std::optional<engine::Color> FindColor(std::string_view name) const;
};

struct ThemeSpacing {
    float Padding = 24.0f;       // inside panels
    float Gap = 16.0f;           // between siblings in rows and columns
    float SmallGap = 8.0f;       // inside a widget (icon to label)
    float ScreenMargin = 16.0f;  // from the safe area's edges to a screen's content
    float CornerRadius = 24.0f;  // the rounding of styles that give none
};

struct ThemeCanvas {
    glm::vec2 ReferenceResolution{1280.0f, 720.0f};
    float MatchWidthOrHeight = 0.5f;  // 0.5: the scale follows the screen's area, alike in both orientations
};

// A rounded, nine-sliced panel: Border shows BorderWidth wide around Fill, and ShadeDepth more
// at the bottom in Shade (a lip that lifts the panel off the screen; 0 for none).
struct PanelStyleData {
    engine::Color Fill{1.0f};
    engine::Color Border{1.0f};
    engine::Color Shade{1.0f};
    float CornerRadius = 24.0f;
    float BorderWidth = 0.0f;
    float ShadeDepth = 0.0f;
    float Padding = 24.0f;
};

// A button: a face of Fill on a lip of Shade, LipHeight deep; its label in Label at FontSize.
struct ButtonStyleData {
    engine::Color Fill{1.0f};
    engine::Color Shade{0.8f, 0.8f, 0.8f, 1.0f};
    engine::Color Label{1.0f};
    float CornerRadius = 24.0f;
    float Height = 84.0f;     // >= the theme's MinTouchSize
    float MinWidth = 200.0f;  // >= the theme's MinTouchSize
    float LipHeight = 8.0f;
    float FontSize = 34.0f;
    float PaddingX = 28.0f;
    float IconSize = 44.0f;
};

// The pressed and disabled looks, the same for every button style.
struct ButtonStatesData {
    float PressedTint = 0.88f;   // multiplies the face's colour, [0, 1]
    float PressedOffset = 6.0f;  // how far the face sinks, at most the lip's height
    engine::Color DisabledFill{0.722f, 0.745f, 0.784f, 1.0f};
    engine::Color DisabledShade{0.541f, 0.565f, 0.608f, 1.0f};
    engine::Color DisabledLabel{0.961f, 0.965f, 0.973f, 1.0f};
    float DisabledIconAlpha = 0.55f;
};

struct ProgressBarData {
    engine::Color Track{0.353f, 0.271f, 0.204f, 1.0f};
    engine::Color Fill{0.353f, 0.851f, 0.337f, 1.0f};
    engine::Color Label{1.0f};
    float Height = 36.0f;
    float Inset = 5.0f;  // track visible around the fill
    float FontSize = 24.0f;
};

struct StarsData {
    engine::Color Earned{1.0f, 0.800f, 0.200f, 1.0f};
    engine::Color Unearned{0.765f, 0.780f, 0.816f, 1.0f};
    float Size = 72.0f;
    float Gap = 8.0f;
    float MiddleRaise = 14.0f;  // the middle star sits higher and this much larger
};

// A currency chip: a pill of the Chip panel style with an icon, the amount and a "+" button.
struct ChipData {
    engine::Color Label{1.0f};
    float Height = 64.0f;
    float MinWidth = 190.0f;
    float IconSize = 56.0f;
    float FontSize = 32.0f;
};

// Seconds. Screens read them for their own tweens; PopupShow and PopupHide are the defaults of
// popups that name no length of their own.
struct ThemeAnimation {
    float ButtonPress = 0.06f;
    float PopupShow = 0.3f;
    float PopupHide = 0.2f;
    float Fade = 0.2f;
    float CountUp = 0.25f;
    float StarPop = 0.3f;
};

struct ThemeData {
    ThemePalette Palette;
    std::array<float, TEXT_SIZE_COUNT> FontSizes{52.0f, 38.0f, 28.0f, 22.0f, 56.0f};
    ThemeSpacing Spacing;
    ThemeCanvas Canvas;
    float MinTouchSize = 64.0f;  // canvas units; every button's touch rectangle is at least this big
    std::array<PanelStyleData, PANEL_STYLE_COUNT> Panels;
    std::array<ButtonStyleData, BUTTON_STYLE_COUNT> Buttons;
    ButtonStatesData ButtonStates;
    ProgressBarData ProgressBar;
    StarsData Stars;
    ChipData Chip;
    ThemeAnimation Animation;

    ThemeData();  // the built-in look, used for whatever the file doesn't give

    float GetFontSize(TextSize size) const { return FontSizes[static_cast<size_t>(size)]; }
    const PanelStyleData& GetPanel(PanelStyle style) const { return Panels[static_cast<size_t>(style)]; }
    const ButtonStyleData& GetButton(ButtonStyle style) const { return Buttons[static_cast<size_t>(style)]; }
};

class Theme {
public:
    static constexpr const char* FILE_NAME = "theme.json";
    static constexpr float MIN_TOUCH_SIZE = 64.0f;  // the floor a theme may not go under

    // The loaded theme. The first call reads theme.json from the content folder; a missing or
    // broken file, or a wrong member, logs an error and leaves the built-in look in its place.
    static const ThemeData& Get();
    // Reads (again) from a folder's theme.json. False when the file had problems; the theme is
    // then the file's good members over the built-in look.
    static bool Load(const std::filesystem::path& contentDir);
    // The same from a document's text (`where` names it in the log).
    static bool LoadFromText(std::string_view text, std::string_view where);
    static bool IsLoaded() { return loaded; }
    // Forgets the loaded theme; the next Get reads the file again (tests, a restyle at run time).
    static void Reset();

    // Reads a theme document over the built-in look; every problem is recorded on the reader with
    // its member path ("Buttons.Primary.Height ..."). Used by Load and by the content check.
    static ThemeData Read(const Json& document, AssetReader& reader);

private:
    // Makes the read document (the built-in look when there is none) the theme and logs the problems.
    static bool Install(const std::optional<Json>& document, AssetReader& reader);
    static inline bool loaded = false;
};

}  // namespace kuvo
