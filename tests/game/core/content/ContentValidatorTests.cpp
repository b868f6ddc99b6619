/*
 * Tests content validation from both sides: the settings in GAME_CONTENT_DIR must pass, and
 * damaged copies must be reported. ContentValidator is tried with made-up checks for order,
 * replacement and exceptions, then with the settings checks over a scratch folder in which one
 * file was overwritten. The last tests load GameSettings directly and expect no value plus a
 * logged error. ExpectLog is created before the calls whose errors it has to see.
 */
#include "game/core/content/ContentValidator.h"
#include "game/core/settings/GameSettings.h"
#include "game/core/settings/SettingsChecks.h"
#include "tests/support/ExpectLog.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>
#include "SourcePaths.h"

namespace kuvo {
namespace {

namespace fs = std::filesystem;

// A copy of the shipped settings in a scratch folder, so a test can break one file.
class ScratchContent {
public:
    ScratchContent() {
        // The random number keeps folders of test runs going on at the same time apart.
        dir = fs::temp_directory_path() / ("catalogue-test-" + std::to_string(std::random_device{}()));
        fs::create_directories(dir);
        // The iterator doesn't descend, so the copy holds just the .json files lying directly in
        // the content folder.
        for (const auto& file : fs::directory_iterator(GAME_CONTENT_DIR))
            if (file.path().extension() == ".json") fs::copy_file(file.path(), dir / file.path().filename());
    }
    // The error_code overload keeps a failed removal from throwing out of the destructor.
    ~ScratchContent() { std::error_code ec; fs::remove_all(dir, ec); }
    // Replaces the whole file. The temporary stream closes at the end of the statement, so the
    // text is on disk before a validator reads it.
    void Write(const char* name, const std::string& text) const { std::ofstream(dir / name, std::ios::trunc) << text; }
    const fs::path& Dir() const { return dir; }

private:
    fs::path dir;
};

TEST(ShippedContent, PassesTheSettingsChecks) {
    ContentValidator validator;
    AddSettingsChecks(validator);
    const std::vector<ContentProblem> problems = validator.Run(GAME_CONTENT_DIR);
    for (const ContentProblem& p : problems) ADD_FAILURE() << p.Check << ": " << p.Message;
}

TEST(ShippedContent, HoldsTheWholeCast) {
    std::optional<GameSettings> gs = GameSettings::LoadFrom(GAME_CONTENT_DIR);
    // The value is dereferenced from here on, so a failed load has to end the test.
    ASSERT_TRUE(gs);
    EXPECT_NE(gs->mapAssetSetting, nullptr);
    EXPECT_EQ(gs->ListPlayerSetting().size(), 12u);
    EXPECT_EQ(gs->characterSetting.ListEnemySetting.size(), 20u);
    EXPECT_EQ(gs->characterSetting.ListBossSetting.size(), 7u);
    // The first character starts small and the growth table matches its levels.
    const CharacterSetting* vorla = gs->GetCharacterSetting(CharacterItemType::Vorla);
    ASSERT_NE(vorla, nullptr);
    EXPECT_EQ(vorla->GetGroupCharacterType(), GroupCharacterType::Vorla);
    // One character setting per level-up entry; a longer or shorter table on either side fails
    // here.
    EXPECT_EQ(vorla->settings.size(), gs->GetLevelUpSettings().size());
    // The two ends of the scale: 60 against 60 gives three stars, and 0 still gives one.
    EXPECT_EQ(gs->GetLevelStar(60.0f, 60), 3);
    EXPECT_EQ(gs->GetLevelStar(0.0f, 60), 1);
}

TEST(ContentValidator, RunsChecksInOrderAndCollectsTheirProblems) {
    ContentValidator validator;
    validator.AddCheck("levels", [](const fs::path&) { return std::vector<std::string>{"level 3 can't be won"}; });
    validator.AddCheck("items", [](const fs::path&) { return std::vector<std::string>{}; });
    // An exception must turn into a problem of this check instead of ending the run.
    validator.AddCheck("quests", [](const fs::path&) -> std::vector<std::string> { throw std::runtime_error("bad file"); });
    validator.AddCheck("items", [](const fs::path&) { return std::vector<std::string>{"a", "b"}; });   // replaces
    EXPECT_EQ(validator.GetCheckNames(), (std::vector<std::string>{"levels", "items", "quests"}));
    testing_support::ExpectLog log;
    const auto problems = validator.Run("/nowhere");
    // One from levels, two from items and one from quests. The replacing check keeps the second
    // place of the one it replaced, which is why its "a" comes at index 1 and quests comes last.
    ASSERT_EQ(problems.size(), 4u);
    EXPECT_EQ(problems[0].Check, "levels");
    EXPECT_EQ(problems[1].Message, "a");
    EXPECT_EQ(problems[3].Check, "quests");
    EXPECT_NE(problems[3].Message.find("bad file"), std::string::npos);
    EXPECT_EQ(log.Count(engine::LogLevel::Error, ""), 4);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Error: content levels: level 3 can't be won"));
}

TEST(ContentValidator, ReportsBrokenSettingsFiles) {
    struct Case { const char* File; std::string Text; const char* Expect; };
    // Text becomes the whole file and Expect is a part of some reported message. The rows range
    // from a syntax error and a wrong top-level type to an unknown enum name, an empty list and a
    // missing file reference.
    const Case cases[] = {
        {"characters.json", "{ not json", "characters.json: not valid JSON"},
        {"environment.json", "[1, 2]", "environment.json: is not a JSON object"},
        {"rewards.json", R"({"ShardRewardSettings": [{"$type": "ShardRewardSetting", "shardItemType": "Nope"}]})", "names no member"},
        {"environment.json", R"({"levelStarSettings": []})", "levelStarSettings is empty"},
        {"game_settings.json", R"({"characterSetting": "characters.json"})", "names no file for gameRewardSetting"},
        {"map_assets.json", "[]", "map_assets.json"},
    };
    for (const Case& c : cases) {
        // A fresh copy per row, so the damage of one row can't show up in the next.
        ScratchContent content;
        content.Write(c.File, c.Text);
        ContentValidator validator;
        AddSettingsChecks(validator);
        testing_support::ExpectLog log;
        const auto problems = validator.Run(content.Dir());
        bool found = false;
        // One matching message is enough; a damaged file may cause further problems.
        for (const auto& p : problems) found |= p.Message.find(c.Expect) != std::string::npos;
        EXPECT_TRUE(found) << c.File << " should report: " << c.Expect;
    }
}

TEST(GameSettings, ABrokenFileGivesNothingAndAnError) {
    ScratchContent content;
    content.Write("characters.json", R"({"ListPlayerSetting": [{"$type": "PlayerSetting", "Price": 1.5}]})");
    testing_support::ExpectLog log;
    std::vector<std::string> problems;
    EXPECT_FALSE(GameSettings::LoadFrom(content.Dir(), &problems).has_value());
    // The fraction in Price must be the one problem, named by its list index and member.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("ListPlayerSetting[0].Price"), std::string::npos) << problems[0];
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Error: characters.json"));
}

TEST(GameSettings, AMissingFolderGivesNothing) {
    testing_support::ExpectLog log;
    EXPECT_FALSE(GameSettings::LoadFrom("/no/such/folder").has_value());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "can't open"));
}

}  // namespace
}  // namespace kuvo
