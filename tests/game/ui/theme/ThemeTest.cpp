// Reading the theme: the shipped file, a missing or broken one, and every kind of wrong member
// (each reported with its path, the built-in value kept in its place).
#include "SourcePaths.h"

#include "game/ui/theme/Theme.h"
#include "game/ui/theme/ThemeContentCheck.h"
#include "tests/support/ExpectLog.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace kuvo {
namespace {

using engine::LogLevel;
using testing_support::ExpectLog;

// The loaded theme is shared by the whole program, so it is dropped before each test, to start
// unloaded, and after it, to leave nothing behind.
class ThemeTest : public ::testing::Test {
protected:
    void SetUp() override { Theme::Reset(); }
    void TearDown() override { Theme::Reset(); }

    // The problems of a theme document, read the way the game reads it.
    static std::vector<std::string> ProblemsOf(std::string_view text, ThemeData* out = nullptr) {
        // The reader gathers problems from both steps, parsing and reading the members. Text that
        // does not parse gives no document, so the second step is passed over and the caller's
        // data stays as it was.
        AssetReader reader("theme.json");
        const std::optional<Json> document = reader.ParseText(text);
        if (document) {
            ThemeData read = Theme::Read(*document, reader);
            if (out != nullptr) *out = read;
        }
        return reader.GetProblems();
    }
};

TEST_F(ThemeTest, ShippedThemePassesItsCheck) {
    // One failure for each problem, so a single run lists them all; an empty list passes.
    for (const std::string& problem : CheckTheme(GAME_CONTENT_DIR)) ADD_FAILURE() << problem;
    // Must exist before Load, so that it hears what loading logs. Warnings count as well as
    // errors.
    ExpectLog log;
    EXPECT_TRUE(Theme::Load(GAME_CONTENT_DIR));
    EXPECT_EQ(log.CountAtLeast(LogLevel::Warning), 0);
    // The shipped file may ask for larger touch targets than the built-in minimum but not smaller
    // ones.
    EXPECT_GE(Theme::Get().MinTouchSize, Theme::MIN_TOUCH_SIZE);
}

TEST_F(ThemeTest, FirstUseReadsTheContentFolderOnce) {
    EXPECT_FALSE(Theme::IsLoaded());
    const ThemeData& theme = Theme::Get();
    // Get loads the theme by itself when nothing has, and the second call below returns the same
    // object.
    EXPECT_TRUE(Theme::IsLoaded());
    EXPECT_EQ(&theme, &Theme::Get());
}

TEST_F(ThemeTest, MissingFileLogsAnErrorAndKeepsTheBuiltInLook) {
    testing_support::TempDir empty;
    // Set up ahead of the call that logs the error it waits for.
    ExpectLog expect(LogLevel::Error, "theme.json");
    EXPECT_FALSE(Theme::Load(empty.Path()));
    EXPECT_TRUE(Theme::IsLoaded()) << "a missing file is not read again every frame";
    // A default-constructed ThemeData is the built-in look, which the tests below compare with
    // too.
    const ThemeData builtIn;
    EXPECT_EQ(Theme::Get().GetButton(ButtonStyle::Primary).Fill, builtIn.GetButton(ButtonStyle::Primary).Fill);
    EXPECT_EQ(Theme::Get().MinTouchSize, builtIn.MinTouchSize);
}

TEST_F(ThemeTest, BrokenJsonLogsAnErrorAndKeepsTheBuiltInLook) {
    testing_support::TempDir folder;
    // The colour itself is well formed, but two objects are opened and neither is closed, so the
    // text as a whole does not parse and the built-in panel colour has to stay.
    std::ofstream(folder.File(Theme::FILE_NAME)) << "{ \"Palette\": { \"Panel\": \"#FFFFFF\" ";
    ExpectLog expect(LogLevel::Error, "is not a JSON object");
    EXPECT_FALSE(Theme::Load(folder.Path()));
    EXPECT_EQ(Theme::Get().Palette.Panel, ThemeData().Palette.Panel);
}

TEST_F(ThemeTest, WrongMembersAreReportedWithTheirPathAndKeepTheirDefault) {
    const ThemeData builtIn;
    // Document holds a single fault, Problem is a part of the message it must give, and
    // KeptDefault tells whether the value stayed. Where the fault is an unknown name there may be
    // no value to compare, and KeptDefault just returns true.
    struct Case {
        const char* Document;
        const char* Problem;
        std::function<bool(const ThemeData&)> KeptDefault;
    };
    // Messages about ranges are cut after the lower limit in several rows, so those upper limits
    // can change freely. A palette entry must be a literal colour, which is why the name
    // "TextDark" is refused there, while a style's Fill may name a palette colour that exists. The
    // key "0" must not be taken as a style's number.
    const Case cases[] = {
        {R"({"Palette": {"Panel": 12}})", "Palette.Panel is 12, not a colour",
         [&](const ThemeData& t) { return t.Palette.Panel == builtIn.Palette.Panel; }},
        {R"({"Palette": {"Panel": "TextDark"}})", "Palette.Panel is \"TextDark\", not a colour (#RRGGBB or #RRGGBBAA)",
         [&](const ThemeData& t) { return t.Palette.Panel == builtIn.Palette.Panel; }},
        {R"({"Palette": {"Backgorund": "#FFFFFF"}})", "Palette.Backgorund is not a palette colour",
         [&](const ThemeData& t) { return t.Palette.Background == builtIn.Palette.Background; }},
        {R"({"Buttons": {"Primary": {"Height": 40}}})", "Buttons.Primary.Height is 40 but must be in [64",
         [&](const ThemeData& t) { return t.GetButton(ButtonStyle::Primary).Height == 84.0f; }},
        {R"({"Buttons": {"Primary": {"Height": "tall"}}})", "Buttons.Primary.Height is not a number",
         [&](const ThemeData& t) { return t.GetButton(ButtonStyle::Primary).Height == 84.0f; }},
        {R"({"Buttons": {"Huge": {}}})", "Buttons.Huge names no style", [](const ThemeData&) { return true; }},
        {R"({"Buttons": {"0": {"Height": 90}}})", "Buttons.0 names no style",
         [&](const ThemeData& t) { return t.GetButton(ButtonStyle::Primary).Height == 84.0f; }},
        {R"({"Panels": {"Card": {"Fill": "NoSuchColour"}}})", "Panels.Card.Fill is \"NoSuchColour\", not a colour",
         [&](const ThemeData& t) {
             return t.GetPanel(PanelStyle::Card).Fill == builtIn.GetPanel(PanelStyle::Card).Fill;
         }},
        {R"({"Panels": []})", "Panels is not an object", [](const ThemeData&) { return true; }},
        {R"({"MinTouchSize": 48})", "MinTouchSize is 48 but must be in [64",
         [](const ThemeData& t) { return t.MinTouchSize == 64.0f; }},
        {R"({"FontSizes": {"Body": 0}})", "FontSizes.Body is 0 but must be in [8",
         [&](const ThemeData& t) { return t.GetFontSize(TextSize::Body) == builtIn.GetFontSize(TextSize::Body); }},
        {R"({"FontSizes": {"Huge": 90}})", "FontSizes.Huge names no font size", [](const ThemeData&) { return true; }},
        {R"({"Animation": {"PopupShow": -1}})", "Animation.PopupShow is -1 but must be in [0, 5]",
         [&](const ThemeData& t) { return t.Animation.PopupShow == builtIn.Animation.PopupShow; }},
        {R"({"Spacing": {"Gapp": 3}})", "Spacing.Gapp is not a member of the theme",
         [](const ThemeData&) { return true; }},
        {R"({"Colours": {}})", "Colours is not a member of the theme", [](const ThemeData&) { return true; }},
        {R"({"Canvas": {"MatchWidthOrHeight": 2}})", "Canvas.MatchWidthOrHeight is 2 but must be in [0, 1]",
         [](const ThemeData& t) { return t.Canvas.MatchWidthOrHeight == 0.5f; }},
        {R"([1, 2])", "the theme is not a JSON object", [](const ThemeData&) { return true; }},
    };
    for (const Case& c : cases) {
        ThemeData read;
        const std::vector<std::string> problems = ProblemsOf(c.Document, &read);
        // Exactly one problem, so a fault is neither missed nor reported twice. It is an assertion
        // because front() below needs an element; a wrong count ends the test at that row.
        ASSERT_EQ(problems.size(), 1u) << c.Document << (problems.empty() ? "" : ": " + problems.front());
        EXPECT_NE(problems.front().find(c.Problem), std::string::npos) << problems.front();
        EXPECT_TRUE(c.KeptDefault(read)) << c.Document;
    }
}

TEST_F(ThemeTest, APressDeeperThanTheLipIsReportedAndTheLipDeepened) {
    ThemeData read;
    // The offset of 12 is valid by itself but deeper than the buttons' lip of 8. The offset is
    // kept and each lip is raised from 8 to 12, with one problem for each of the four styles.
    const auto problems = ProblemsOf(R"({"ButtonStates": {"PressedOffset": 12}})", &read);
    ASSERT_EQ(problems.size(), 4u) << "one per button style";
    EXPECT_NE(problems.front().find("Buttons.Primary.LipHeight 8 is less than ButtonStates.PressedOffset 12"),
              std::string::npos)
        << problems.front();
    // A different style from the one in the first message, to show that the correction reaches
    // past Primary.
    EXPECT_EQ(read.GetButton(ButtonStyle::Danger).LipHeight, 12.0f);
}

TEST_F(ThemeTest, PaletteColoursFlowIntoEveryStyleThatDoesNotNameItsOwn) {
    ThemeData read;
    // Covers the three ways a Fill is decided: Primary names none and takes the palette's
    // ButtonPrimary, Danger names a palette entry, and Secondary gives a literal colour. The first
    // two need the palette to be read before the styles.
    ASSERT_TRUE(ProblemsOf(R"({
        "Palette": {"ButtonPrimary": "#112233", "Gem": "#FF00FF80"},
        "Buttons": {"Danger": {"Fill": "Gem"}, "Secondary": {"Fill": "#00FF00"}}
    })",
                           &read)
                    .empty());
    // Each pair of hex digits is divided by 255, so 0x11 = 17 gives about 0.067. Six digits leave
    // alpha at 1, while the eight of Gem set it to 128 / 255, about 0.5.
    EXPECT_EQ(read.GetButton(ButtonStyle::Primary).Fill,
              engine::Color(0x11 / 255.0f, 0x22 / 255.0f, 0x33 / 255.0f, 1.0f));
    EXPECT_EQ(read.GetButton(ButtonStyle::Danger).Fill, engine::Color(1.0f, 0.0f, 1.0f, 0x80 / 255.0f));
    EXPECT_EQ(read.GetButton(ButtonStyle::Secondary).Fill, engine::Color(0.0f, 1.0f, 0.0f, 1.0f));
    EXPECT_EQ(read.Palette.FindColor("Gem"), read.Palette.Gem);
    // The whole name has to match; an unknown one gives an empty optional and not some fallback
    // colour.
    EXPECT_FALSE(read.Palette.FindColor("Gems").has_value());
}

TEST_F(ThemeTest, ATextWithProblemsLoadsItsGoodMembers) {
    ExpectLog expect(LogLevel::Error, "Error: theme test: Spacing.Gap is -4 but must be in [0, 400]");
    // False means that problems were found, not that nothing was loaded: Padding takes its 30
    // while Gap keeps its default. The second argument is the name put in front of the logged
    // problem.
    EXPECT_FALSE(Theme::LoadFromText(R"({"Spacing": {"Gap": -4, "Padding": 30}})", "theme test"));
    EXPECT_EQ(Theme::Get().Spacing.Padding, 30.0f);
    EXPECT_EQ(Theme::Get().Spacing.Gap, ThemeData().Spacing.Gap);
}

}  // namespace
}  // namespace kuvo
