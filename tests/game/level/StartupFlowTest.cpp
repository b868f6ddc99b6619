// The first scene from launch to the decision: the order of start-up's steps, the splash and the
// full bar before home or the tutorial, and the wait for a start-up that ends late.
#include "engine/driver/StateDump.h"
#include "game/level/LoadScene.h"
#include "tests/game/level/FlowFixture.h"

#include <memory>
#include <optional>
#include <vector>

namespace kuvo::flow_test {
namespace {

// An analytics back end that reports ready only when the test says so.
class LateService final : public AnalyticService {
public:
    void Ready() { OnInitializedEvent.Invoke(); }
};

class StartupFlowTest : public FlowFixture {
protected:
    // Steps until the load scene asks for its next scene; the game time then.
    std::optional<double> DecisionTime(int maxFrames = 400) {
        if (!StepUntil([] { return !GameManager::CurrentScene.empty(); }, maxFrames)) return std::nullopt;
        return Now();
    }
};

TEST_F(StartupFlowTest, TheStepsRunInOrderAndHomeOrTheTutorialFollowsTheFullBar) {
    struct Case {
        int TutorialStep;
        bool Skip;
        bool Home;
    };
    for (const Case c : {Case{0, false, false}, Case{1, false, false}, Case{2, false, true}, Case{5, false, true},
                         Case{1, true, true}}) {
        SCOPED_TRACE(testing::Message() << "tutorial step " << c.TutorialStep << (c.Skip ? ", skipped" : ""));
        ResetRun();
        if (c.Skip)
            SkipTutorial();
        else
            WriteContent("game_manager.json", "{}");
        MakeHost();
        SetTutorialStep(c.TutorialStep);
        // What each step found done when it ran.
        std::vector<std::string> seen;
        GameManager::SetBoosterHooks({.InitializeInventoryBoosters = [&seen] {
            seen.push_back(std::string("boosters:") + (GameManager::IsMapLoaded ? "map," : "") +
                           (GameManager::isDataLoaded ? "data," : "") +
                           (AnalyticManager::Initialized ? "analytics" : ""));
        }});
        Boot();

        ASSERT_TRUE(StepUntil([] { return GameManager::Initialized; }, 100));
        EXPECT_LT(Now(), 1.0) << "start-up itself takes a few frames";
        EXPECT_EQ(seen, (std::vector<std::string>{"boosters:map,data,"}))
            << "the boosters run after the level list and the records, before analytics";
        EXPECT_NE(GameManager::CurrentCharacterSetting, nullptr) << "the records' character is chosen";
        EXPECT_TRUE(GameManager::CurrentScene.empty()) << "nothing is decided before the show ends";

        const std::optional<double> decided = DecisionTime();
        ASSERT_TRUE(decided.has_value());
        EXPECT_GE(*decided, LoadScene::SHOW_SECONDS - 1e-3);
        EXPECT_LE(*decided, LoadScene::SHOW_SECONDS + 2 * FRAME + 1e-3) << "a frame or two after the full bar";
        EXPECT_EQ(GameManager::CurrentScene == "HomeScene", c.Home) << GameManager::CurrentScene;
        host.reset();
    }
}

TEST_F(StartupFlowTest, AStartUpThatEndsLateIsWaitedForAfterTheFullBar) {
    SkipTutorial();
    MakeHost();
    Boot();
    // Analytics switched on with a back end that takes its time.
    auto service = std::make_shared<LateService>();
    service->IsActive = true;
    AnalyticManager* analytics = AnalyticManager::Instance();
    ASSERT_NE(analytics, nullptr);
    analytics->IsActiveAnalytic = true;
    analytics->ListAnalyticServices = {service};

    StepSeconds(12.0f);
    EXPECT_FALSE(GameManager::Initialized);
    EXPECT_TRUE(GameManager::CurrentScene.empty()) << "the full bar waits for start-up";
    service->Ready();
    const double ready = Now();
    const std::optional<double> decided = DecisionTime();
    ASSERT_TRUE(decided.has_value());
    EXPECT_EQ(GameManager::CurrentScene, "HomeScene");
    // Start-up's own last steps (0.1 s of ads), then the load scene's 0.1 s poll.
    EXPECT_LE(*decided - ready, 0.1 + LoadScene::INITIALIZED_POLL + 3 * FRAME + 1e-3);
}

TEST_F(StartupFlowTest, TheDumpShowsTheGameAndTheLoadingWindow) {
    BootToHome();
    const engine::StateDump::Json dump = engine::StateDump::Build();
    EXPECT_EQ(dump["game"]["currentScene"], "HomeScene");
    EXPECT_EQ(dump["game"]["initialized"], true);
    EXPECT_EQ(dump["game"]["flags"]["skipTutorial"], true);
    EXPECT_EQ(dump["game"]["isNextLevel"], false);
    EXPECT_EQ(dump["loadingWindow"], false);
    GameManager::LoadSceneAsync(SceneType::GameScene);
    EXPECT_EQ(engine::StateDump::Build()["loadingWindow"], true);
}

TEST_F(StartupFlowTest, TheSwitchesAreReadFromContentAndTheirMistakesNamed) {
    EXPECT_TRUE(GameManager::CheckAuthoredFields(content.Path()).empty());
    WriteContent("game_manager.json", R"({"skipTutorial": "yes", "skipTutorials": true, "debugShop": true})");
    const std::vector<std::string> problems = GameManager::CheckAuthoredFields(content.Path());
    ASSERT_EQ(problems.size(), 2u);
    EXPECT_NE(problems[0].find("skipTutorial"), std::string::npos) << problems[0];
    EXPECT_NE(problems[1].find("skipTutorials is no switch"), std::string::npos) << problems[1];
    Boot();
    EXPECT_TRUE(GameManager::IsDebugShop());
    EXPECT_FALSE(GameManager::IsSkipTutorial()) << "a mistyped switch stays off";
    EXPECT_FALSE(GameManager::IsDebugBooster());
}

}  // namespace
}  // namespace kuvo::flow_test
