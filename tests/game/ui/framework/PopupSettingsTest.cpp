// The popups' animation settings from content/popup_settings.json: which kind gets which
// animation, and what a broken file is told and left with.
#include "SourcePaths.h"

#include "game/ui/framework/PopupSettingSO.h"
#include "game/ui/theme/Theme.h"
#include "tests/support/ExpectLog.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <fstream>

namespace kuvo {
namespace {

// Load and Theme fill static state that outlives a test, so both are reset after each one;
// otherwise a catalogue loaded from the shipped content could answer For in the next test.
class PopupSettingsTest : public ::testing::Test {
protected:
    void TearDown() override {
        PopupSettings::Reset();
        Theme::Reset();
    }
    // Parsing and Read share one reader, so faults of either step end up in the same list. Text
    // that fails to parse is passed on as a null Json, which still makes Read build a catalogue
    // for the caller to inspect.
    static std::vector<std::string> Problems(std::string_view text, PopupSettings::Catalogue* out = nullptr) {
        AssetReader reader(PopupSettings::FILE_NAME);
        const std::optional<Json> document = reader.ParseObjectText(text);
        PopupSettings::Catalogue catalogue = PopupSettings::Read(document ? *document : Json(), reader);
        if (out != nullptr) *out = std::move(catalogue);
        return reader.GetProblems();
    }
};

TEST_F(PopupSettingsTest, ShippedSettingsReadCleanAndKindsShareTheirEntries) {
    ASSERT_TRUE(PopupSettings::Load(GAME_CONTENT_DIR));
    const auto notice = PopupSettings::For(PopupType::NotificationPopup);
    // This compares the pointers themselves: two equal but separate settings would fail.
    EXPECT_EQ(notice, PopupSettings::For(PopupType::ConfirmPopup)) << "one entry shared by two kinds";
    EXPECT_EQ(PopupSettings::For(PopupType::AdBreakPopup)->ShowPopupType, AnimPopupType::MoveToTop);
    EXPECT_EQ(PopupSettings::For(PopupType::SkinPopup)->Name, "Pop") << "a kind the file doesn't name gets the default";
    EXPECT_TRUE(CheckPopupSettings(GAME_CONTENT_DIR).empty());
}

TEST_F(PopupSettingsTest, EveryBrokenMemberIsNamedAndLeavesASaneSetting) {
    // Each row pairs a document with a fragment of the message it must cause. Apart from the fault
    // under test the rows stay minimal, so the fragment can be tied to that fault.
    const struct {
        const char* Document;
        const char* Problem;
    } CASES[] = {
        {R"({"PopupSettings": [{"Name": "A", "ShowPopupType": "Spin"}], "Default": "A"})",
         "ShowPopupType names no member"},
        {R"({"PopupSettings": [{"Name": "A", "AnimDuration": 60}], "Default": "A"})",
         "AnimDuration is 60 but must be in [0, 5]"},
        {R"({"PopupSettings": [{"Name": "A", "AnimDuration": -1}], "Default": "A"})", "AnimDuration is -1"},
        {R"({"PopupSettings": [{"Name": "A"}, {"Name": "A"}], "Default": "A"})", "repeats an earlier setting: A"},
        {R"({"PopupSettings": [{"Name": "A", "Speed": 2}], "Default": "A"})",
         "Speed is not a member of a popup setting"},
        {R"({"PopupSettings": [{"Name": "A"}], "Default": "B"})", "Default names no popup setting: B"},
        {R"({"PopupSettings": [{"Name": "A"}]})", "Default"},
        {R"({"PopupSettings": [{"Name": "A"}], "Default": "A", "Popups": {"ShopPopupp": "A"}})",
         "ShopPopupp names no popup kind"},
        {R"({"PopupSettings": [{"Name": "A"}], "Default": "A", "Popups": {"ShopPopup": "Z"}})",
         "names no popup setting: Z"},
        {R"({"PopupSettings": [{"ShowPopupType": "FadeIn"}], "Default": "A"})", "Name"},
    };
    for (const auto& c : CASES) {
        SCOPED_TRACE(c.Document);
        PopupSettings::Catalogue catalogue;
        const std::vector<std::string> problems = Problems(c.Document, &catalogue);
        ASSERT_FALSE(problems.empty());
        bool named = false;
        // A fault may be reported along with others, so the fragment may sit in any of the
        // problems and at any place in the text.
        for (const std::string& p : problems) named = named || p.find(c.Problem) != std::string::npos;
        EXPECT_TRUE(named) << problems.front();
        ASSERT_NE(catalogue.Default, nullptr);
        // The values 60 and -1 must not get through to the default, and a Default naming the
        // unknown "B" must still leave a usable setting instead of null.
        EXPECT_TRUE(catalogue.Default->AnimDuration >= 0.0f &&
                    catalogue.Default->AnimDuration <= PopupSettingSO::MAX_DURATION);
    }
}

TEST_F(PopupSettingsTest, AMissingFileLogsAndLeavesTheBuiltInAnimation) {
    testing_support::TempDir folder;
    testing_support::ExpectLog expect(engine::LogLevel::Error, "popup settings have problems");
    EXPECT_FALSE(PopupSettings::Load(folder.Path()));
    const auto setting = PopupSettings::For(PopupType::NotificationPopup);
    ASSERT_NE(setting, nullptr);
    // The expected duration is taken from a freshly constructed setting, so changing the built-in
    // value needs no change here.
    EXPECT_EQ(setting->AnimDuration, PopupSettingSO().AnimDuration);
}

}  // namespace
}  // namespace kuvo
