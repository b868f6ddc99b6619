// Home arrival: the loading window closes, a cover holds for a second, then the unlock events of
// the highest level reached go out, on every arrival, and the next level's popup is asked for
// only when the player came through Next on a level that is no tutorial level.
#include "game/level/HomeManager.h"
#include "game/tutorial/TutorialManager.h"
#include "tests/game/level/FlowFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace kuvo::flow_test {
namespace {

class OnceService final : public AnalyticService {
public:
    std::vector<std::string> Sent;
    void Initialize() override { OnInitializedEvent.Invoke(); }
    void LogEventOnce(std::string_view name, std::string_view value) override {
        Sent.push_back(std::string(name) + "=" + std::string(value));
    }
};

class HomeArrivalTest : public FlowFixture {
protected:
    void TearDown() override {
        // The record's own memory again, as the game has it.
        using SaveLoadSystem::DataManager;
        AnalyticManager::SetGate({[](const std::string& n) { return DataManager::analyticDB.AddKeyOnce(n); },
                                  [](const std::string& n) { return DataManager::analyticDB.AddEventOnceDaily(n); }});
        FlowFixture::TearDown();
    }

    // Boots with analytics on (every once-only event let through, so each call shows) and the
    // highest level reached at `level`; returns when home has started.
    void BootHomeAt(int level) {
        SkipTutorial();
        Boot();
        service = std::make_shared<OnceService>();
        service->IsActive = true;
        AnalyticManager::Instance()->IsActiveAnalytic = true;
        AnalyticManager::Instance()->ListAnalyticServices = {service};
        AnalyticManager::SetGate({[](const std::string&) { return true; }, [](const std::string&) { return true; }});
        MapRecord().MaxLevelReached = level;
        ASSERT_TRUE(StepUntil([] { return HomeManager::Instance() != nullptr && !GameLoading::IsShowing(); }, 400));
    }
    void ArriveAgain() {
        engine::SceneManager::RegisterScene("Elsewhere",
                                            [](engine::Scene& scene) { scene.CreateGameObject("Nothing"); });
        GameManager::LoadSceneAsync("Elsewhere");
        ASSERT_TRUE(StepUntil([] { return IsActive("Elsewhere"); }, 20));
        GameManager::LoadSceneAsync(SceneType::HomeScene);
        ASSERT_TRUE(StepUntil([] { return IsActive("HomeScene") && !GameLoading::IsShowing(); }, 40));
    }

    std::shared_ptr<OnceService> service;
};

TEST_F(HomeArrivalTest, TheUnlockEventsOfTheHighestLevelGoOutOnEveryArrival) {
    struct Case {
        int Level;
        std::vector<std::string> Events;
    };
    const std::vector<Case> cases = {
        {1, {}},
        {2, {"UnlockSlot=1", "UnlockFeature=Slot1Feature"}},
        {3, {"UnlockFeature=QuestFeature"}},
        {4, {}},
        {5, {"UnlockFeature=DailyFeature"}},
        {6, {}},
        {12, {"UnlockFeature=Slot2Feature", "UnlockSlot=2"}},
        {20, {"UnlockFeature=Slot3Feature", "UnlockSlot=3"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "highest level " << c.Level);
        ResetRun();
        BootHomeAt(c.Level);
        EXPECT_TRUE(GameLoading::IsCoverShowing()) << "the cover holds over the arrival";
        StepSeconds(0.9f);
        EXPECT_TRUE(service->Sent.empty()) << "nothing before the cover's second";
        StepSeconds(0.3f);
        EXPECT_FALSE(GameLoading::IsCoverShowing());
        EXPECT_EQ(service->Sent, c.Events);

        service->Sent.clear();
        ArriveAgain();
        StepSeconds(1.2f);
        EXPECT_EQ(service->Sent, c.Events) << "again on the next arrival";
        host.reset();
    }
}

TEST_F(HomeArrivalTest, NextLevelIsConsumedOnlyOffTheTutorialsLevels) {
    BootHomeAt(8);
    GameManager::SetCurrentMap(8, nullptr);
    GameManager::IsNextLevel = true;
    EXPECT_TRUE(HomeManager::IsNextLevel());
    ArriveAgain();
    StepSeconds(0.9f);
    EXPECT_TRUE(GameManager::IsNextLevel) << "kept while the cover holds";
    StepSeconds(0.3f);
    EXPECT_FALSE(GameManager::IsNextLevel) << "used by the arrival";
    ArriveAgain();
    StepSeconds(1.5f);
    EXPECT_FALSE(GameManager::IsNextLevel) << "a later arrival opens nothing";
}

TEST_F(HomeArrivalTest, OnATutorialLevelNextIsKeptForALaterArrival) {
    WriteContent("game_manager.json", "{}");
    MakeHost();
    SetTutorialStep(2);
    Boot();
    // The first level reached that the tutorial's course still has a step for, if any.
    int tutorialLevel = 0;
    for (int level = 1; level <= 12 && tutorialLevel == 0; ++level) {
        MapRecord().MaxLevelReached = level;
        if (TutorialManager::IsTutorialLevel()) tutorialLevel = level;
    }
    if (tutorialLevel == 0) GTEST_SKIP() << "the tutorial's course names no step for tutorial step 2";
    ASSERT_TRUE(StepUntil([] { return HomeManager::Instance() != nullptr && !GameLoading::IsShowing(); }, 400));
    GameManager::IsNextLevel = true;
    EXPECT_FALSE(HomeManager::IsNextLevel());
    ArriveAgain();
    StepSeconds(1.5f);
    EXPECT_TRUE(GameManager::IsNextLevel) << "the tutorial's step runs instead; Next waits";
}

}  // namespace
}  // namespace kuvo::flow_test
