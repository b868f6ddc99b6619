// Choosing, starting, winning and leaving levels through the game manager and the game scene's
// exits, on the booted game: the map kept when a level is missing, level 1 whatever StartLevel
// is asked, the start events in their order, a win's record, the next level past the last one,
// the replay, and what the level's collect record reports to missions.
#include "game/core/DBMapping.h"
#include "game/core/records/MissionDB.h"
#include "game/economy/currency/GameFeatureManager.h"
#include "game/level/GamePlayManager.h"
#include "game/level/GameSceneBuilder.h"
#include "game/level/IMap.h"
#include "tests/game/level/FlowFixture.h"

#include <memory>
#include <string>
#include <vector>

namespace kuvo::flow_test {
namespace {

// Keeps each event as "name=value" in the order received, so a test can compare names, values and
// order at once.
class RecordingService final : public AnalyticService {
public:
    std::vector<std::string> Sent;
    // Reports itself ready at once, so the manager is initialised as soon as its own Initialize
    // returns.
    void Initialize() override { OnInitializedEvent.Invoke(); }
    void LogEvents(std::string_view name, const std::vector<std::string>& values) override {
        for (const std::string& value : values) Sent.push_back(std::string(name) + "=" + value);
    }
};

class LevelFlowTest : public FlowFixture {
protected:
    // 0 stands for no map selected.
    static int MapIndex() { return GameManager::CurrentIMap != nullptr ? GameManager::CurrentIMap->Index : 0; }

    // Reads a mission counter. The caller's function fills in the one subtype field that belongs
    // to the collection, such as the enemy or the boss type. A counter that was never reported
    // reads as 0, like one that stands at 0.
    static int Progress(QuestType quest, CollectionType collection, const std::function<void(ProgressKey&)>& subtype) {
        ProgressKey key;
        key.QuestType = quest;
        key.CollectionType = collection;
        subtype(key);
        for (const ProgressQuestDB& counter : DBStore::Current()->MISSION().LstTotalProgressDB)
            if (counter.Matches(key)) return counter.Progress;
        return 0;
    }
};

TEST_F(LevelFlowTest, SelectingALevelKeepsTheLastMapWhenTheListLacksIt) {
    BootToHome();
    std::vector<bool> found;
    GameManager::SetCurrentMap(3, [&](bool f) { found.push_back(f); });
    // The level number and the selected map are separate: 99 is taken as the number although the
    // list lacks it, while the map stays at 3. Code that needs both can't take one from the other.
    GameManager::SetCurrentMap(99, [&](bool f) { found.push_back(f); });
    // Both callbacks have run by now, without a frame in between.
    EXPECT_EQ(found, (std::vector<bool>{true, false}));
    EXPECT_EQ(GameManager::currentLevel, 99);
    EXPECT_EQ(MapIndex(), 3) << "the last map found stays selected";
    EXPECT_EQ(DBMapping::CurrenLevel(), 99) << "the data facade tells the flow's level";
    for (int level : {1, 5, 99}) {
        LevelData data;
        data.LevelID = level;
        EXPECT_EQ(data.GetLevelEvent(), MapManager::IsMapBoss(level)) << "boss levels come from the level list";
    }
    EXPECT_TRUE(MapManager::IsMapBoss(5));

    GameManager::ResetState();
    // With the selection cleared, asking for the map selects one: it takes the highest level
    // reached and sets the level number to match.
    MapRecord().MaxLevelReached = 6;
    EXPECT_EQ(GameManager::currentMap()->Index, 6) << "with none selected, the highest level reached";
    EXPECT_EQ(GameManager::currentLevel, 6);
}

TEST_F(LevelFlowTest, StartLevelPlaysLevelOneWhateverItIsAsked) {
    BootToHome();
    GameManager::StartLevel(5);
    EXPECT_EQ(GameManager::currentLevel, 1);
    ASSERT_TRUE(StepUntil([] { return IsActive("GameScene") && !GameLoading::IsShowing(); }, 400));
    EXPECT_EQ(MapIndex(), 1);
}

TEST_F(LevelFlowTest, StartingALevelTakesOneEnergyUnlessAnUnlimitedPeriodRuns) {
    // The start is decided from two facts, the energy held and a running unlimited period. One
    // energy is spent to reach 0 and the level starts; 0 refuses the start; in an unlimited period
    // 3 stays 3, and even 0 starts.
    struct Case {
        int Energy;
        bool Unlimited;
        int EnergyAfter;
        bool Started;
    };
    for (const Case c : {Case{1, false, 0, true}, Case{0, false, 0, false}, Case{3, true, 3, true}, Case{0, true, 0, true}}) {
        SCOPED_TRACE(testing::Message() << "energy " << c.Energy << (c.Unlimited ? ", unlimited" : ""));
        ResetRun();
        BootToHome();
        // Set after the boot, so the start meets exactly this amount.
        DBStore::Current()->INVENTORY().GetCurrency(CurrencyItemType::Energy)->Amount = c.Energy;
        if (c.Unlimited) GameFeatureManager::GetOrCreate()->AddEnergyTimerFearure(600.0f);
        GameManager::SetCurrentMap(2, nullptr);
        std::vector<std::string> order;
        GameManager::StartGame([&] { order.push_back(GameManager::CurrentScene); });
        // The scene noted is still home, also when the start is refused, so the callback says
        // nothing about whether a level begins.
        EXPECT_EQ(order, std::vector<std::string>{"HomeScene"}) << "the callback runs first, in every case";
        Step(5);
        EXPECT_EQ(DBMapping::TotalEnergy(), c.EnergyAfter);
        EXPECT_EQ(GameManager::CurrentScene, c.Started ? "GameScene" : "HomeScene");
        // Ends this booted game before the next case resets the run and boots its own.
        host.reset();
    }
}

TEST_F(LevelFlowTest, TheStartEventsGoOutInOrderWithTheBoosters) {
    BootToHome();
    auto service = std::make_shared<RecordingService>();
    service->IsActive = true;
    // The boot has already set up analytics, so the manager is reset and initialised again with
    // the recording service as its one service.
    AnalyticManager::ResetState();
    AnalyticManager::Instance()->IsActiveAnalytic = true;
    AnalyticManager::Instance()->ListAnalyticServices = {service};
    AnalyticManager::Initialize();
    ASSERT_TRUE(AnalyticManager::Initialized);
    // The hook adds its event to the start events instead of sending it, which is why it comes out
    // in line with them, as the last.
    GameManager::SetBoosterHooks({.LogBoosterItemEvents = [] {
        AnalyticManager::AddStartEvent(AnalyticEventKey::SelectBoosterItem, "Speeberry");
    }});

    SaveLoadSystem::DataManager::playerDB.characterItemType = CharacterItemType::Kappo2;
    // The level is 12 and the character the second Kappo: the first event carries the level, the
    // third the character's number.
    GameManager::currentLevel = 12;
    GameManager::LogGameplayEvents();
    Step(6);
    EXPECT_EQ(service->Sent, (std::vector<std::string>{"SelectCharacterLevel_Kappo=12", "StartLevel=StartLevel",
                                                       "SelectCharacter_Kappo=2", "SelectBoosterItem=Speeberry"}));
}

TEST_F(LevelFlowTest, AWinIsRecordedAndNextAfterTheLastLevelGoesHomeWithoutAPopup) {
    BootToHome();
    GameManager::SetCurrentMap(1, nullptr);
    // A win with two stars moves the level number from 1 to 2 and raises the highest level
    // reached, but writes the stars to level 1, the level won.
    GameManager::UnlockNextLevel(2);
    EXPECT_EQ(GameManager::currentLevel, 2);
    EXPECT_EQ(MapIndex(), 1) << "the won level's map stays for its rewards";
    EXPECT_EQ(MapRecord().MaxLevelReached, 2);
    EXPECT_EQ(MapRecord().GetLevelDBByIdLevel(1)->StarReceived, 2);

    const int last = MapManager::ListMaps().back().Index;
    GameManager::SetCurrentMap(last, nullptr);
    GameManager::UnlockNextLevel(3);
    GameManager::LoadSceneAsync(SceneType::GameScene);  // as if the level had been played
    ASSERT_TRUE(StepUntil([] { return IsActive("GameScene") && !GameLoading::IsShowing(); }, 400));
    // Next is asked for, but level last + 1 has no map, so the flag stays off and the last map
    // stays selected.
    GamePlayManager::LoadSceneAsync(SceneType::HomeScene, /*IsNext=*/true);
    ASSERT_TRUE(StepUntil([] { return IsActive("HomeScene"); }, 100));
    EXPECT_FALSE(GameManager::IsNextLevel);
    EXPECT_EQ(GameManager::currentLevel, last + 1);
    EXPECT_EQ(MapIndex(), last);
}

TEST_F(LevelFlowTest, NextGoesHomeSetForTheNextLevelAndReplaySpendsNothing) {
    BootToHome();
    GameManager::SetCurrentMap(7, nullptr);
    GameManager::OnStartGame();
    ASSERT_TRUE(StepUntil([] { return IsActive("GameScene") && !GameLoading::IsShowing(); }, 400));
    // Read after the level has started, so what the start itself took is not counted against the
    // replay.
    const int energy = DBMapping::TotalEnergy();
    int built = 0;
    // Added after the first build of the scene, so it counts the replay's build alone. It holds a
    // reference to a local and has to be removed before the test ends.
    GameSceneBuilder::AddPlugin("count", [&](engine::Scene&) { ++built; });
    GamePlayManager::ReplayGame();
    ASSERT_TRUE(StepUntil([&] { return built == 1 && !GameLoading::IsShowing(); }, 400));
    GameSceneBuilder::RemovePlugin("count");
    EXPECT_EQ(DBMapping::TotalEnergy(), energy);
    EXPECT_EQ(GameManager::currentLevel, 7);

    GameManager::UnlockNextLevel(3);
    GamePlayManager::LoadSceneAsync(SceneType::HomeScene, /*IsNext=*/true);
    ASSERT_TRUE(StepUntil([] { return IsActive("HomeScene"); }, 100));
    // The flag is still set when home becomes active and is cleared a little later by home itself,
    // so the order of these two checks matters.
    EXPECT_TRUE(GameManager::IsNextLevel);
    // Unlike a plain win, leaving through Next also selects the map of level 8.
    EXPECT_EQ(MapIndex(), 8);
    ASSERT_TRUE(StepUntil([] { return !GameManager::IsNextLevel; }, 100)) << "consumed by the arrival";
}

TEST_F(LevelFlowTest, TheCollectRecordTellsMissionsWhatTheLevelWon) {
    BootToHome();
    // Plays a level on paper: a new collect record with three carrots, one turtle and the same
    // booster twice. The record starts empty on every call, so counts that grow across calls come
    // from the missions, not from the record.
    auto play = [](int level) {
        GameManager::SetCurrentMap(level, nullptr);
        GameManager::InitializeCollectData(GameManager::CurrentCharacterSetting);
        GameplayCollectData& data = *GameManager::gameplayCollectData;
        for (int i = 0; i < 3; ++i) data.AddCollectedEnemy(EnemyType::Carrot);
        data.AddCollectedEnemy(BossType::RadishTurtle);
        data.AddUsedBooster(BoosterItemType::Speeberry);
        data.AddUsedBooster(BoosterItemType::Speeberry);
    };
    auto carrots = [] {
        return Progress(QuestType::Collected, CollectionType::Enemy,
                        [](ProgressKey& k) { k.EnemyType = EnemyType::Carrot; });
    };
    auto turtles = [] {
        return Progress(QuestType::Collected, CollectionType::Boss,
                        [](ProgressKey& k) { k.BossType = BossType::RadishTurtle; });
    };
    auto levels = [] {
        return Progress(QuestType::Complete, CollectionType::Level,
                        [](ProgressKey& k) { k.LevelType = CollectionLevelType::Level; });
    };

    // A loss reports the eaten counts only.
    play(4);
    // Three carrots and one turtle reach the missions, and the level counter stays at 0. The
    // boosters are read from the record itself.
    GameManager::SetCollectedDataWhenLose();
    EXPECT_EQ(carrots(), 3);
    EXPECT_EQ(turtles(), 1);
    EXPECT_EQ(levels(), 0);
    EXPECT_EQ(
        GameplayCollectData::CountOf(GameManager::gameplayCollectData->DictUsedBooster, BoosterItemType::Speeberry), 2);

    // A win reports the level won, though the level number has already moved on.
    play(4);
    // Moves the level number on to 5 before the report, the order in which a win happens; the
    // report must still name level 4.
    GameManager::UnlockNextLevel(3);
    GameManager::SetCompleteData();
    // The counter holds the number of the level won, not how many were won, which would be 1. The
    // eaten counts do add up: 3 + 3 carrots and 1 + 1 turtles.
    EXPECT_EQ(levels(), 4);
    EXPECT_EQ(carrots(), 6);
    EXPECT_EQ(turtles(), 2);
}

}  // namespace
}  // namespace kuvo::flow_test
