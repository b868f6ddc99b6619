/*
 * Runs the level checks on the game's content folder, which must give no problem, and on a copy
 * with a broken level list, which must give the expected ones. The copy keeps the other files
 * intact, so the reported problems come from the levels alone.
 */
#include "SourcePaths.h"

#include "game/core/content/ContentValidator.h"
#include "game/level/LevelContentChecks.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

namespace kuvo {
namespace {

TEST(LevelContentChecks, ShippedLevelsAndMapAssetsPass) {
    ContentValidator validator;
    AddLevelChecks(validator);
    ASSERT_TRUE(validator.HasCheck("levels"));
    for (const ContentProblem& p : validator.Run(GAME_CONTENT_DIR)) ADD_FAILURE() << p.Check << ": " << p.Message;
}

TEST(LevelContentChecks, BrokenCopyOfTheContentIsReported) {
    testing_support::TempDir dir;
    for (const auto& entry : std::filesystem::directory_iterator(GAME_CONTENT_DIR))
        if (entry.is_regular_file())
            std::filesystem::copy(entry.path(), dir.Path() + "/" + entry.path().filename().string());
    // One level with several faults: two carrots placed for a goal of three, an enemy level
    // without an entry, and a reward that names no item. The temporary stream closes at the end of
    // the statement, so the file is complete before the check reads it.
    std::ofstream(dir.File("levels.json")) << R"([{"Index": 1, "Width": 16, "Height": 16, "Time": 60,
        "MapAreas": [{"Enemies": [{"enemyType": "Carrot", "Amount": 2, "level": 42}]}],
        "Targets": [{"targetType": 0, "Type": "Carrot", "Amount": 3}],
        "Rewards": [{"rewardType": "Booster", "itemType": "Rocket", "Amount": 1}]}])";
    const auto problems = CheckLevelContent(
        dir.Path(), [](const std::filesystem::path&, const MapReward& r) { return r.itemType != "Gem"; });
    auto has = [&](std::string_view part) {
        for (const auto& p : problems)
            if (p.find(part) != std::string::npos) return true;
        return false;
    };
    EXPECT_TRUE(has("areas place 2"));
    EXPECT_TRUE(has("no entry for level 42"));
    EXPECT_TRUE(has("names no item"));

    std::ofstream(dir.File("levels.json")) << "[]";
    // A list without levels is a problem too.
    EXPECT_FALSE(CheckLevelContent(dir.Path()).empty());
}

}  // namespace
}  // namespace kuvo
