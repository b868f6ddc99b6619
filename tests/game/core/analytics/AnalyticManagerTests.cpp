/*
 * Tests the static analytics front end against a back end that records each event as text. A
 * logged event passes the layer's switch, then for the once kinds a gate kept in the saved
 * analyticDB, and then reaches the current service. Start and end events are gathered in static
 * batches until a flush. Because this state is static, the fixture resets it before and after each
 * of its tests. Services and the switch have to be set before Initialize, which chooses the
 * service.
 */
#include "game/core/analytics/AnalyticManager.h"
#include "game/core/save/DataManager.h"
#include "tests/support/ExpectLog.h"

#include "engine/core/Clock.h"
#include "engine/core/Scene.h"
#include "engine/core/SceneManager.h"
#include "game/core/types/BossType.h"
#include "engine/core/Time.h"

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace kuvo {
namespace {

// Records what reaches the back end.
class RecordingService : public AnalyticService {
public:
    // When true, readiness is reported from inside Initialize. When false, this class never
    // reports it.
    bool ReadyAtOnce = false;
    int Starts = 0;
    std::vector<std::string> Sent;   // "kind name=value,value"

    void Initialize() override { ++Starts; if (ReadyAtOnce) OnInitializedEvent.Invoke(); }
    void LogEvent(std::string_view n, std::string_view d) override { Add("always", n, d); }
    void LogEventOnce(std::string_view n, std::string_view d) override { Add("once", n, d); }
    void LogEvents(std::string_view n, const std::vector<std::string>& d) override {
        std::string joined;
        for (const auto& v : d) joined += (joined.empty() ? "" : ",") + v;
        Add("many", n, joined);
    }

private:
    // Each kind of log call ends here. The event is stored before OnLogEvent is raised, so a
    // listener already finds it in Sent.
    void Add(std::string_view kind, std::string_view n, std::string_view d) {
        Sent.push_back(std::string(kind) + " " + std::string(n) + "=" + std::string(d));
        OnLogEvent.Invoke();
    }
};

class AnalyticManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        AnalyticManager::ResetState();
        // The source reads the member at each call, so a test moves the clock by assigning to now.
        // TearDown takes the source away before the fixture is gone.
        engine::Clock::SetUtcNowSource([this] { return now; });
        manager = &scene.CreateGameObject("Analytics").AddComponent<AnalyticManager>();
        scene.MarkLoaded();
        service = std::make_shared<RecordingService>();
        // A new service is inactive, and Initialize passes over inactive ones.
        service->IsActive = true;
        manager->ListAnalyticServices = {service};
        analyticDB() = {};
    }
    void TearDown() override {
        AnalyticManager::ResetState();
        engine::Clock::SetUtcNowSource(nullptr);
        analyticDB() = {};
    }
    static SaveLoadSystem::AnalyticDB& analyticDB() { return SaveLoadSystem::DataManager::analyticDB; }
    // Runs one frame by hand: new components get their start before the updates.
    void StepFrame() {
        engine::Time::BeginFrame(1.0f / 60.0f);
        scene.RunStarts();
        scene.RunUpdates();
    }
    // SetUp leaves the layer off. This turns it on with a service that is ready within the call,
    // so events can be logged without stepping a frame.
    void StartOn() {
        manager->IsActiveAnalytic = true;
        service->ReadyAtOnce = true;
        AnalyticManager::Initialize();
        ASSERT_TRUE(AnalyticManager::Initialized);
    }

    // One hour before midnight UTC, so that the daily test can cross into the next day with small
    // steps.
    int64_t now = engine::Clock::FromDateTime({2026, 5, 5, 23, 0, 0});
    engine::Scene scene{"AnalyticsTest"};
    // Borrowed: the scene's object owns the component, and the pointer is of no use once that
    // object is destroyed.
    AnalyticManager* manager = nullptr;
    std::shared_ptr<RecordingService> service;
};

TEST_F(AnalyticManagerTest, WithTheLayerOffStartUpEndsAtOnceAndNothingIsTouched) {
    RemoteEventConfig& config = manager->GetGameObject().AddComponent<RemoteEventConfig>();
    manager->remoteEventConfig = &config;
    AnalyticManager::Initialize();
    EXPECT_TRUE(AnalyticManager::Initialized);
    StepFrame();
    EXPECT_TRUE(config.IsConfigReady());   // the remote configuration is started and ends a frame later
    EXPECT_EQ(service->Starts, 0);
    // The switch is tested before the gates, so these calls leave no record and don't use up an
    // event's one chance to be sent.
    AnalyticManager::LogEvent(AnalyticEventKey::EndLevel, "EndLevel");
    AnalyticManager::LogEventOnce(AnalyticEventKey::UnlockSlot, "1");
    AnalyticManager::LogEventOnceDaily(AnalyticEventKey::BoosterCraftUser, "SunflowShard");
    EXPECT_TRUE(analyticDB().ListKeyOnce.empty());
    EXPECT_TRUE(analyticDB().DictDailyEvent.Empty());
    EXPECT_TRUE(service->Sent.empty());
}

TEST_F(AnalyticManagerTest, TheShippedServiceIsReadyOneFrameLater) {
    auto shipped = std::make_shared<DefaultAnalyticService>();
    shipped->IsActive = true;
    manager->ListAnalyticServices = {std::make_shared<RecordingService>(), shipped};   // the first is inactive
    manager->IsActiveAnalytic = true;
    StepFrame();
    AnalyticManager::Initialize();
    // The service is chosen at once, but the layer counts as initialised only when the service
    // reports ready in the next frame.
    EXPECT_FALSE(AnalyticManager::Initialized);
    EXPECT_EQ(AnalyticManager::CurrentService, shipped);
    StepFrame();
    EXPECT_TRUE(AnalyticManager::Initialized);
    EXPECT_TRUE(shipped->Initialized);
}

TEST_F(AnalyticManagerTest, StartUpNeverHangs) {
    // A service that reports ready from inside Initialize.
    StartOn();
    EXPECT_EQ(service->Starts, 1);
    // Without the reset, Initialized would still be true from the first half and the check below
    // would prove nothing.
    AnalyticManager::ResetState();
    // No active service in the list.
    manager->ListAnalyticServices = {nullptr};
    testing_support::ExpectLog log;
    AnalyticManager::Initialize();
    EXPECT_TRUE(AnalyticManager::Initialized);
    EXPECT_EQ(AnalyticManager::CurrentService, nullptr);
    EXPECT_TRUE(log.Contains(engine::LogLevel::Warning, "Can't find an active analytics service"));
}

TEST_F(AnalyticManagerTest, StartUpWithoutAManagerEndsAtOnce) {
    // Destroyed on the spot, so that Initialize finds no manager without a frame having to pass.
    engine::DestroyImmediate(&manager->GetGameObject());
    testing_support::ExpectLog log;
    AnalyticManager::Initialize();
    EXPECT_TRUE(AnalyticManager::Initialized);
}

TEST_F(AnalyticManagerTest, GatesKeyOnTheEventName) {
    StartOn();
    // Kind selects the call: 'o' for once, 'd' for once a day, and 'a' for ungated.
    struct Step { char Kind; std::string_view Name; const char* Value; };
    const Step steps[] = {
        {'o', AnalyticEventKey::UnlockSlot, "1"}, {'o', AnalyticEventKey::UnlockSlot, "2"},
        {'o', AnalyticEventKey::UnlockFeature, "Slot1Feature"},
        {'a', AnalyticEventKey::OpenShop, "Gem"}, {'a', AnalyticEventKey::OpenShop, "Gem"},
        {'d', AnalyticEventKey::BoosterCraftUser, "SunflowShard"}, {'d', AnalyticEventKey::BoosterCraftUser, "WoowayShard"},
    };
    for (const Step& s : steps) {
        if (s.Kind == 'o') AnalyticManager::LogEventOnce(s.Name, s.Value);
        else if (s.Kind == 'd') AnalyticManager::LogEventOnceDaily(s.Name, s.Value);
        else AnalyticManager::LogEvent(s.Name, s.Value);
    }
    // Five of the seven steps get through. The second UnlockSlot and the second BoosterCraftUser
    // are dropped although their values differ, since the gates remember only names. A daily event
    // reaches the service through its once call.
    EXPECT_EQ(service->Sent, (std::vector<std::string>{"once UnlockSlot=1", "once UnlockFeature=Slot1Feature", "always OpenShop=Gem",
                                                       "always OpenShop=Gem", "once BoosterCraftUser=SunflowShard"}));
}

TEST_F(AnalyticManagerTest, OnceADayFollowsTheUtcDayOfTheMonth) {
    StartOn();
    auto send = [] { AnalyticManager::LogEventOnceDaily(AnalyticEventKey::BoosterCraftUser, "x"); };
    send();                                                         // 5 May, 23:00 UTC
    now += 30 * 60 * engine::Clock::TICKS_PER_SECOND; send();      // 23:30, same day
    now += 60 * 60 * engine::Clock::TICKS_PER_SECOND; send();      // 00:30 on 6 May
    now = engine::Clock::FromDateTime({2026, 6, 6, 12, 0, 0}); send();   // 6 June: the same day of the month
    now = engine::Clock::FromDateTime({2026, 6, 7, 0, 0, 0}); send();
    // 5 May, 6 May and 7 June pass. 23:30 repeats day 5, and 6 June repeats day 6. The event keeps
    // a single entry whose day is replaced, hence the count of one.
    EXPECT_EQ(service->Sent.size(), 3u);
    EXPECT_EQ(analyticDB().DictDailyEvent.Count(), 1u);
}

TEST_F(AnalyticManagerTest, AOnceEventIsRememberedEvenWithoutAService) {
    manager->IsActiveAnalytic = true;
    manager->ListAnalyticServices = {};
    AnalyticManager::Initialize();
    AnalyticManager::LogEventOnce(AnalyticEventKey::TutorialCompleted, "true");
    // The gate records the name before a service is looked for, so the event counts as used even
    // though nobody received it.
    EXPECT_EQ(analyticDB().ListKeyOnce, (std::vector<std::string>{"TutorialCompleted"}));
    EXPECT_TRUE(service->Sent.empty());
}

TEST_F(AnalyticManagerTest, AGatedEventWithoutARecordIsNotSent) {
    StartOn();
    // Takes the record away from the gate. With no way to tell whether the event was sent before,
    // it is withheld and an error is logged.
    AnalyticManager::SetGate({});
    testing_support::ExpectLog log;
    AnalyticManager::LogEventOnce(AnalyticEventKey::TutorialStep, "1");
    EXPECT_TRUE(service->Sent.empty());
    EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Can't find AnalyticDB"));
}

TEST_F(AnalyticManagerTest, BatchesAreSentByNameInInsertionOrderThenEmptied) {
    StartOn();
    // The constant itself ends in an underscore, which gives SelectCharacterLevel_Grindle.
    const std::string grindleLevel = std::string(AnalyticEventKey::SelectCharacterLevel) + "Grindle";
    AnalyticManager::AddStartEvent(AnalyticEventKey::StartLevel, AnalyticEventKey::StartLevel);
    AnalyticManager::AddStartEvent(grindleLevel, 7);
    // A second value under a known name joins the first one's list, and the name keeps its place
    // ahead of the Grindle entry. Values are stored as text: true becomes "True" and an enum value
    // its name.
    AnalyticManager::AddStartEvent(AnalyticEventKey::StartLevel, true);
    AnalyticManager::AddStartEvent(AnalyticEventKey::SelectBoosterItem, BossType::PeachFrog);
    AnalyticManager::LogStartEvents();
    EXPECT_EQ(service->Sent, (std::vector<std::string>{"many StartLevel=StartLevel,True", "many SelectCharacterLevel_Grindle=7",
                                                       "many SelectBoosterItem=PeachFrog"}));
    EXPECT_TRUE(AnalyticManager::DictStartEvents.empty());
}

TEST_F(AnalyticManagerTest, WithTheLayerOffAFlushSendsNothingButEmptiesTheBatch) {
    AnalyticManager::AddEndEvent(AnalyticEventKey::LevelStar, 3);
    // Adding works with the layer off, and the switch matters only at the flush. Emptying the
    // batch regardless keeps old values out of a later one.
    AnalyticManager::LogEndEvents();
    EXPECT_TRUE(service->Sent.empty());
    EXPECT_TRUE(AnalyticManager::DictEndEvents.empty());
}

TEST_F(AnalyticManagerTest, TheEndBatchIsSentWhenTheLevelIsLeft) {
    engine::SceneManager::RegisterScene("HomeScene", [](engine::Scene&) {});
    StartOn();
    AnalyticManager::AddEndEvent(AnalyticEventKey::LevelEndScreen, AnalyticEventKey::LevelEndScreen);
    AnalyticManager::AddEndEvent(AnalyticEventKey::LevelStar, "Failed");
    // No flush is called here: the scene change alone has to send the end batch.
    ASSERT_TRUE(engine::SceneManager::LoadScene("HomeScene"));
    EXPECT_EQ(service->Sent, (std::vector<std::string>{"many LevelEndScreen=LevelEndScreen", "many LevelStar=Failed"}));
    EXPECT_TRUE(AnalyticManager::DictEndEvents.empty());
    engine::SceneManager::Shutdown();
}

TEST_F(AnalyticManagerTest, AGivenCallbackRunsAfterEachLoggedEvent) {
    StartOn();
    int calls = 0;
    AnalyticManager::LogEvent(AnalyticEventKey::OpenShop, "Gem", [&] { ++calls; });
    // This call passes no callback, yet the count reaches 2: the one given before stays attached
    // and runs for later events too.
    AnalyticManager::LogEvent(AnalyticEventKey::OpenShop, "Chest");
    EXPECT_EQ(calls, 2);
}

TEST(AnalyticEventKey, FortySixNamesEachItsOwnText) {
    EXPECT_EQ(AnalyticEventKey::All.size(), 46u);
    // A set drops duplicates, so an equal size shows that no two names share a text.
    EXPECT_EQ(std::set<std::string_view>(AnalyticEventKey::All.begin(), AnalyticEventKey::All.end()).size(), 46u);
    EXPECT_EQ(AnalyticEventKey::SelectCharacter, "SelectCharacter_");
    EXPECT_EQ(AnalyticEventKey::Slot3Feature, "Slot3Feature");
    EXPECT_EQ(AnalyticEventKey::PurchaseIAPFailed, "PurchaseIAPFailed");
}

}  // namespace
}  // namespace kuvo
