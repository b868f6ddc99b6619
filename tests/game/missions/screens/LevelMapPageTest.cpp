// The home screen's level map, built by the real home scene and played through the play driver:
// what each point shows, taps on locked, open and unlisted levels, the pages' buttons and
// their fade, and where the page scrolls to at first.
#include "engine/driver/DriverCommand.h"
#include "engine/driver/ScriptRunner.h"
#include "engine/driver/StateDump.h"
#include "engine/render/Screen.h"
#include "engine/ui/ScrollRect.h"
#include "game/level/IMap.h"
#include "game/missions/screens/LevelMapContentCheck.h"
#include "game/missions/screens/MapScrollingHandler.h"
#include "game/missions/screens/MapTransition.h"
#include "game/ui/framework/TopPopupHandler.h"
#include "tests/game/level/FlowFixture.h"

#include <cstdio>
#include <fstream>
#include <map>
#include <nlohmann/json.hpp>
#include <string>

namespace kuvo::flow_test {
namespace {

using Json = engine::StateDump::Json;

// HomeAt boots to the home screen with a chosen record, Play sends input through the driver, and
// Page reads back what the map shows.
class LevelMapPageTest : public FlowFixture {
protected:
    void TearDown() override {
        runner.reset();
        // The screen size is static and outlives the test, so it is put back for the tests that
        // follow.
        engine::Screen::SetSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
        FlowFixture::TearDown();
    }

    // Home with the highest level reached at `level`, on a phone held upright (the whole page
    // in view), its map shown.
    void HomeAt(int level, const std::map<int, int>& stars = {}) {
        engine::Screen::SetSize(720, 1280);
        SkipTutorial();
        Boot();
        // The record is changed after Boot has made it available but before the first frames are
        // stepped, so the home scene builds its map from these values.
        MapRecord().MaxLevelReached = level;
        for (const auto& [id, count] : stars) MapRecord().GetLevelDBByIdLevel(id)->StarReceived = count;
        ASSERT_TRUE(StepUntil([] { return IsActive("HomeScene") && !GameLoading::IsCoverShowing(); }, 400));
        ASSERT_NE(Map(), nullptr);
        ASSERT_TRUE(Map()->IsInitialized());
    }
    static MapScrollingHandler* Map() { return MapScrollingHandler::Instance(); }
    // Each call builds a new dump. A result kept in a variable does not follow later taps, so the
    // tests ask again after every step.
    static Json Page() { return engine::StateDump::Build()["levelMap"]; }

    // Plays a script to its end; false (with the reason logged) when a command failed.
    bool Play(std::string_view script) {
        std::vector<engine::DriverCommand> commands;
        engine::DriverScriptError error;
        EXPECT_TRUE(engine::DriverScript::Parse(script, commands, error)) << error.Message;
        engine::ScriptRunnerOptions options;
        // Keeps the end of a script from ending the run, as a test plays several scripts one after
        // another on the same host.
        options.EndRunWithScript = false;
        runner = std::make_unique<engine::ScriptRunner>(
            std::make_unique<engine::ScriptCommandSource>(std::move(commands)), options);
        runner->Begin();
        StepUntil([this] { return runner->IsFinished(); }, 2000);
        // Running out of the 2000 frames also counts as failure, because the runner is then not
        // finished.
        return runner->IsFinished() && !runner->HasFailed();
    }

    std::unique_ptr<engine::ScriptRunner> runner;
};

TEST_F(LevelMapPageTest, PointsShowTheirLevelsStateAndStarsWithThePinOnTheHighest) {
    HomeAt(7, {{1, 3}, {3, 2}});
    const Json page = Page();
    EXPECT_EQ(page["page"], 1);
    ASSERT_EQ(page["points"].size(), 10u);
    for (const Json& point : page["points"]) {
        const int level = point["level"];
        SCOPED_TRACE(level);
        const std::string open = MapManager::IsMapBoss(level) ? "EventOpened" : "NormalOpened";
        EXPECT_EQ(point["status"], level <= 7 ? open : "Locked");
        EXPECT_EQ(point["stars"], level == 1 ? 3 : level == 3 ? 2 : 0);
    }
    const LevelData* seventh = DBStore::MapDataSO()->GetMapDataWithStageID(1)->GetLevelDataWithStageID(7);
    const glm::vec2 at =
        MapScrollingHandler::ConvertPixelToPosition({seventh->PixelPosition[0], seventh->PixelPosition[1]});
    EXPECT_EQ(page["marker"], Json::array({at.x, at.y}));
    EXPECT_FALSE(page["previousButton"]) << "page 1 has no page before it";
    EXPECT_TRUE(page["nextButton"]);

    // A fixed sample of the conversion: 270 / 0.9481481 * 4 = 1139.0625, and 540 gives twice that.
    // The marker check above uses the same function on both sides and would not notice a changed
    // scale.
    const glm::vec2 example = MapScrollingHandler::ConvertPixelToPosition({270, 540});
    EXPECT_NEAR(example.x, 1139.0625f, 1e-3f);
    EXPECT_NEAR(example.y, 2278.125f, 1e-3f);
}

TEST_F(LevelMapPageTest, AfterEveryLevelTheLastPageShowsWithoutAPin) {
    // 41 lies beyond the last level, so no point can carry the pin.
    HomeAt(41);
    const Json page = Page();
    EXPECT_EQ(page["page"], MapRecord().LstMapDB.back().MapID);
    EXPECT_TRUE(page["marker"].is_null());
}

TEST_F(LevelMapPageTest, ALockedPointDoesNothingAndAnOpenOneSelectsItsLevel) {
    // Level 4 is on the map but not in the level list.
    {
        // The list has to be edited before HomeAt boots the game, which reads it from the content
        // folder.
        Json levels = Json::parse(std::ifstream(content.File("levels.json")));
        levels.erase(std::remove_if(levels.begin(), levels.end(), [](const Json& m) { return m["Index"] == 4; }),
                     levels.end());
        WriteContent("levels.json", levels.dump());
    }
    HomeAt(7);
    // The tap itself succeeds as a command even though the point ignores it, so the proof lies in
    // the two unchanged values below.
    ASSERT_TRUE(Play("tap \"Lv 8\"\n"));
    EXPECT_EQ(GameManager::currentLevel, 0) << "a locked point has no click";
    EXPECT_EQ(GameManager::CurrentIMap, nullptr);

    ASSERT_TRUE(Play("tap Canvas/SafeArea/Pages/MapPage/ScrollMap/Content/Points/LevelPoint3\n")) << "by its path, too";
    EXPECT_EQ(GameManager::currentLevel, 3);
    ASSERT_NE(GameManager::CurrentIMap, nullptr);
    EXPECT_EQ(GameManager::CurrentIMap->Index, 3);

    // Its start popup opens over the map; closed, the map can be tapped again.
    ASSERT_TRUE(Play("wait-popup LevelPlayPopup 3\n"
                     "tap TopPopupHandler/LevelPlayPopup/Content/SafeArea/Panel/BtnClose\n"
                     "wait-gone LevelPlayPopup 3\n"));
    // The half second gives a start popup time to appear. Checked at once, its absence would prove
    // little.
    ASSERT_TRUE(Play("tap \"Lv 4\"\nwait 0.5\n"));
    EXPECT_EQ(GameManager::currentLevel, 4) << "the level is selected all the same";
    ASSERT_NE(TopPopupHandler::Instance(), nullptr);
    EXPECT_FALSE(TopPopupHandler::Instance()->IsHasPopupShowing());
    EXPECT_EQ(GameManager::CurrentIMap->Index, 3) << "no map: the last one stays, and no start popup";
}

TEST_F(LevelMapPageTest, PageButtonsChangePagesBehindTheFadeAndStopAtTheLast) {
    HomeAt(3);
    // Taken before any page change, to show at the end that four changes created no further
    // points.
    const int created = Map()->GetCreatedPointCount();
    // The waits add up from the tap: 0.55 s, then 1.25 s, then 1.65 s. The first two fall within
    // the 1.5 s fade and the last one after it.
    ASSERT_TRUE(Play("tap \"Next\"\nwait 0.55\n"));
    EXPECT_EQ(Page()["page"], 2) << "built once the cover is opaque";
    EXPECT_TRUE(Page()["fading"]);
    EXPECT_EQ(Page()["scroll"], 0.0) << "a page reached by Next starts at its bottom";
    EXPECT_TRUE(Page()["previousButton"]);
    ASSERT_TRUE(Play("wait 0.7\n"));
    EXPECT_TRUE(Page()["fading"]) << "the cover holds, then fades";
    ASSERT_TRUE(Play("wait 0.4\n"));
    EXPECT_FALSE(Page()["fading"]) << "and is switched off 1.5 s after the tap";

    // Each wait of 1.6 s outlasts the fade, so the next tap meets an uncovered page. The two taps
    // lead from page 2 to 4.
    ASSERT_TRUE(Play("tap \"Next\"\nwait 1.6\ntap \"Next\"\nwait 1.6\n"));
    EXPECT_EQ(Page()["page"], 4);
    EXPECT_TRUE(Page()["nextButton"]) << "shown on the last page too";
    ASSERT_TRUE(Play("tap \"Next\"\nwait-popup NotificationPopup 2\n"));
    EXPECT_EQ(Page()["page"], 4) << "past the last page: only the coming-soon note";
    EXPECT_FALSE(Page()["fading"]);
    ASSERT_TRUE(Play("tap \"OK\"\nwait 0.6\n")) << "the note is closed by its button";

    ASSERT_TRUE(Play("tap \"Back\"\nwait 1.6\n"));
    EXPECT_EQ(Page()["page"], 3);
    EXPECT_EQ(Page()["scroll"], 1.0) << "a page reached by Back starts at its top";
    EXPECT_EQ(Map()->GetCreatedPointCount(), created) << "the points are reused";
}

TEST_F(LevelMapPageTest, ThePageOpensScrolledTowardsThePin) {
    // The page is 560 map pixels high, which gives 2362.5 units at the same scale as the points. A
    // third of it is 787.5 units, or about 187 pixels.
    const double h = 560 / 0.9481481 * 4;
    const auto y = [](int pixelY) { return pixelY / 0.9481481 * 4; };
    // Above a third of the page the view reaches 0.1 above the pin, below it 0.1 below.
    for (const auto& [level, pixelY] : {std::pair{1, 80}, std::pair{2, 122}, std::pair{7, 334}, std::pair{10, 468}}) {
        SCOPED_TRACE(level);
        ResetRun();
        // A wide screen shows only part of the page's height, so there is something to scroll.
        // HomeAt's upright screen would show the whole page.
        engine::Screen::SetSize(1280, 720);
        SkipTutorial();
        Boot();
        MapRecord().MaxLevelReached = level;
        ASSERT_TRUE(StepUntil([] { return IsActive("HomeScene") && !GameLoading::IsShowing(); }, 400));
        // Level 1 at pixel 80 is below the third: 80 / 560 - 0.1 = 0.043. Level 10 at pixel 468 is
        // above it: 468 / 560 + 0.1 = 0.936. The clamp keeps pins near either end within 0 to 1.
        const double expected = std::clamp(y(pixelY) > h / 3 ? y(pixelY) / h + 0.1 : y(pixelY) / h - 0.1, 0.0, 1.0);
        EXPECT_NEAR(Page()["scroll"].get<double>(), expected, 1e-4);
        host.reset();
    }
}

TEST_F(LevelMapPageTest, TheContentCheckNamesALevelOffItsPageOrUnderThePageButtons) {
    // The unchanged content must pass first, so that both problems found later come from the edits
    // below.
    EXPECT_TRUE(CheckLevelMapPages(content.Path()).empty());
    Json map = Json::parse(std::ifstream(content.File("level_map.json")));
    // The indices count from zero while the messages use IDs: entry 1, 2 is map 2 level 13, and
    // entry 3, 0 is map 4 level 31.
    map["LstMapData"][1]["LstLevelData"][2]["PixelPosition"] = Json::array({230, 300});  // under the buttons
    map["LstMapData"][3]["LstLevelData"][0]["PixelPosition"] = Json::array({100, 900});  // above the page
    WriteContent("level_map.json", map.dump());
    const std::vector<std::string> problems = CheckLevelMapPages(content.Path());
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("map 2 level 13"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("map 4 level 31"), std::string::npos) << problems[1];
}

}  // namespace
}  // namespace kuvo::flow_test
