// The theme document: the input is the whole theme.json text. Reading must never throw or
// crash, and whatever the file holds, the theme the widgets get keeps its promises: every
// size finite and in range, no button under the touch floor, no press deeper than its lip,
// every colour channel in [0, 1].
#include "engine/core/Debug.h"
#include "game/ui/theme/Theme.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>

using namespace kuvo;

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

void RequireIn(float value, float low, float high) { Require(std::isfinite(value) && value >= low && value <= high); }

void RequireColour(const engine::Color& c) {
    for (int i = 0; i < 4; ++i) RequireIn(c[i], 0.0f, 1.0f);
}

void CheckTheme(const ThemeData& theme) {
    RequireIn(theme.MinTouchSize, Theme::MIN_TOUCH_SIZE, 200.0f);
    for (float size : theme.FontSizes) RequireIn(size, 8.0f, 200.0f);
    RequireIn(theme.Canvas.MatchWidthOrHeight, 0.0f, 1.0f);
    Require(theme.Canvas.ReferenceResolution.x > 0.0f && theme.Canvas.ReferenceResolution.y > 0.0f);
    for (const ButtonStyleData& b : theme.Buttons) {
        Require(b.Height >= theme.MinTouchSize && b.MinWidth >= theme.MinTouchSize);
        Require(b.LipHeight >= theme.ButtonStates.PressedOffset);
        RequireIn(b.CornerRadius, 0.0f, 128.0f);
        RequireColour(b.Fill);
        RequireColour(b.Shade);
        RequireColour(b.Label);
    }
    for (const PanelStyleData& p : theme.Panels) {
        RequireIn(p.CornerRadius, 0.0f, 128.0f);
        RequireIn(p.BorderWidth, 0.0f, 32.0f);
        RequireColour(p.Fill);
        RequireColour(p.Border);
    }
    RequireIn(theme.ButtonStates.PressedTint, 0.0f, 1.0f);
    RequireIn(theme.Animation.ButtonPress, 0.0f, 5.0f);
    RequireIn(theme.Animation.PopupShow, 0.0f, 5.0f);
    RequireIn(theme.ProgressBar.Height, 8.0f, 400.0f);
    RequireColour(theme.Palette.Dim);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool quiet = [] {
        engine::Debug::SetStderrLevel(engine::LogLevel::Error);
        return true;
    }();
    (void)quiet;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    Theme::LoadFromText(text, "fuzz theme");
    CheckTheme(Theme::Get());
    Theme::Reset();
    return 0;
}
