// The level's goals and countdown on their own: goal items built from a map's targets, creatures
// registered with them and eaten off them, the completion message, the countdown's display, its
// time out with the one extra-time offer, and the stars read from it.
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/messaging/Messenger.h"
#include "game/core/events/MessageKeys.h"
#include "game/core/pool/PoolFactoryManager.h"
#include "game/core/save/DataManager.h"
#include "game/core/settings/GameSettings.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlayManager.h"
#include "game/level/IMap.h"
#include "game/level/LevelController.h"
#include "game/level/LevelState.h"
#include "game/level/LevelTargetItem.h"
#include "engine/ui/Text.h"
#include "SourcePaths.h"
#include "tests/support/ExpectLog.h"
#include "tests/support/TestScene.h"

#include <gtest/gtest.h>

namespace kuvo {
namespace {

// Short form of an enemy goal; the type is given by name, as a map's targets give it.
ITarget Enemy(const char* type, int amount) { return {TargetType::Enemy, type, amount}; }

// Puts the goals and the countdown on one object in a test scene, without the game scene around
// them. Much of what they read is static (current settings, current map, game state, stored time),
// so SetUp gives each a known value and TearDown takes it back. The two counters tell how often
// the completion and the loss were broadcast.
class LevelGoalsTest : public ::testing::Test {
protected:
    void SetUp() override {
        settings = GameSettings::LoadFrom(GAME_CONTENT_DIR);
        ASSERT_TRUE(settings);
        // Hands out a pointer into the fixture's own settings, so it has to be cleared before the
        // fixture goes.
        GameSettings::SetCurrent(&*settings);
        map.Index = 7;
        map.Time = 120;
        GameManager::CurrentIMap = &map;
        GameManager::currentLevel = 7;
        GamePlayManager::gameState = GameState::Start;
        GamePlayManager::gameTime = 0.0f;
        // Back to the defaults, with extra time switched on, as one test switches it off in this
        // static record.
        SaveLoadSystem::DataManager::gameDB.rewardAdTimeConfig = {};
        LevelTargetItem::RegisterTemplates();
        scene.AddObject("PoolFactoryManager").AddComponent<PoolFactoryManager>();
        engine::GameObject& object = scene.GetScene().CreateUIObject("LevelController");
        goals = &object.AddComponent<LevelController>();
        state = &object.AddComponent<LevelState>();
        // Links the countdown to the goals by hand, since no scene builder does it here.
        goals->levelState = engine::Handle<LevelState>(state);
        completions = engine::Messenger::AddListener(MessageKeys::COMPLETE_LEVEL, [this] { ++completed; });
        losses = engine::Messenger::AddListener(MessageKeys::LOSE_GAME, [this] { ++lost; });
        scene.StepFrames(1);
    }
    void TearDown() override {
        LevelState::SetExtraTimeOpener({});
        engine::Time::SetTimeScale(1.0f);
        // The map is a member of the fixture; a pointer left here would dangle in the next test.
        GameManager::CurrentIMap = nullptr;
        GameManager::currentLevel = 0;
        GamePlayManager::gameState = GameState::None;
        GamePlayManager::gameTime = 0.0f;
        GameSettings::SetCurrent(nullptr);
    }

    // Builds the goals of `targets`, then spawns the creatures: each as a plain object the
    // goals are told of, as the map's tiles do.
    void Build(std::vector<ITarget> targets) {
        map.Targets = std::move(targets);
        goals->Initialize();
    }
    // Registers the creature with the setting of its type. The returned transform is what
    // identifies it later, when it is eaten.
    engine::Transform& Spawn(EnemyType type) {
        engine::GameObject& creature = scene.AddObject(std::string(EnumName(type)));
        goals->AddTarget(*settings->GetEnemySetting(type), creature.GetTransform());
        return creature.GetTransform();
    }
    // Eating reaches the goals as a message, the way the game reports it, not by a direct call.
    void Eat(engine::Transform& creature) {
        engine::Messenger::Broadcast(MessageKeys::ON_EAT_ITEM, MessageKeys::TransformHandle(&creature));
    }
    // Adds a half before the cast, so a product just below a whole number doesn't lose a frame.
    void StepSeconds(float seconds) { scene.StepFrames(static_cast<int>(seconds * 60.0f + 0.5f)); }
    // What each goal still needs, in the order of the map's targets.
    std::vector<int> Counts() const {
        std::vector<int> counts;
        for (const auto& item : goals->GetTargetItems()) counts.push_back(item->TargetCount);
        return counts;
    }

    testing_support::TestScene scene;
    std::optional<GameSettings> settings;
    // The game manager points at this map, so a test can change its time or targets and have them
    // seen when it builds the goals.
    IMap map;
    LevelController* goals = nullptr;
    LevelState* state = nullptr;
    engine::Subscription completions, losses;
    int completed = 0;
    int lost = 0;
};

TEST_F(LevelGoalsTest, EatingCountsDownTheFirstGoalThatNeedsTheCreatureAndNoOther) {
    Build({Enemy("Carrot", 1), Enemy("Tomato", 2), Enemy("Carrot", 1)});
    engine::Transform& carrotA = Spawn(EnemyType::Carrot);
    engine::Transform& carrotB = Spawn(EnemyType::Carrot);
    engine::Transform& carrotC = Spawn(EnemyType::Carrot);
    engine::Transform& tomato = Spawn(EnemyType::Tomato);
    engine::Transform& stray = scene.AddObject("Unregistered").GetTransform();
    // Both carrot goals list every carrot; the tomato goal lists only the tomato.
    EXPECT_EQ(goals->GetTargetItems()[0]->ListTargetTransform.size(), 3u);
    // A creature is listed by each goal of its type, but eating it lowers just one of them, the
    // first that still needs it.
    EXPECT_EQ(goals->GetTargetItems()[1]->ListTargetTransform.size(), 1u);
    EXPECT_EQ(goals->GetCharacterSetting(tomato), settings->GetEnemySetting(EnemyType::Tomato));
    EXPECT_EQ(goals->GetCharacterSetting(stray), nullptr);

    Eat(stray);
    // A transform that was never registered matches no goal, so the message is ignored.
    EXPECT_EQ(Counts(), (std::vector<int>{1, 2, 1}));
    Eat(carrotA);
    EXPECT_EQ(Counts(), (std::vector<int>{0, 2, 1})) << "the first carrot goal, not the second";
    Eat(carrotB);
    EXPECT_EQ(Counts(), (std::vector<int>{0, 2, 0})) << "the first is met: the next carrot goal";
    // With both carrot goals at 0 the third carrot has nothing left to count for, and no count
    // falls below 0.
    Eat(carrotC);
    EXPECT_EQ(Counts(), (std::vector<int>{0, 2, 0})) << "a met goal stays met";
    Eat(tomato);
    Eat(tomato);  // the same creature twice counts once
    EXPECT_EQ(Counts(), (std::vector<int>{0, 1, 0}));
    EXPECT_EQ(completed, 0);
    EXPECT_TRUE(goals->IsTargetCompleted(Enemy("Carrot", 1)));
    EXPECT_FALSE(goals->IsTargetCompleted(Enemy("Tomato", 2)));
    EXPECT_FALSE(goals->IsTargetCompleted({TargetType::Boss, "Carrot", 1})) << "an enemy goal meets no boss target";

    engine::Transform& tomato2 = Spawn(EnemyType::Tomato);
    Eat(tomato2);
    // The message goes out when the last open goal reaches 0, once, and not for the goals met
    // before.
    EXPECT_EQ(completed, 1) << "no goal left";
    StepSeconds(1.0f);  // the icons fly in; the display follows
    EXPECT_EQ(goals->GetTargetItems()[1]->targetText->GetText(), "x0");
    EXPECT_TRUE(goals->GetTargetItems()[1]->CheckIcon->IsActiveSelf());
}

TEST_F(LevelGoalsTest, AfterTheLevelEndsEatingChangesNothing) {
    Build({Enemy("Carrot", 2)});
    engine::Transform& carrot = Spawn(EnemyType::Carrot);
    // The state alone stops the count; the creature is still registered and the goal still open.
    GamePlayManager::gameState = GameState::Lose;
    Eat(carrot);
    EXPECT_EQ(Counts(), (std::vector<int>{2}));
}

TEST_F(LevelGoalsTest, TheCountdownShowsMinutesSecondsAndHoursAndItsStarPreview) {
    // Seconds are cut, not rounded, so 75.6 shows 01:15. The hours appear once there is a full
    // one: 3661 = 3600 + 60 + 1. Below zero the display stays at 00:00.
    const std::vector<std::pair<float, const char*>> cases = {
        {75.6f, "01:15"}, {3661.0f, "01:01:01"}, {59.9f, "00:59"}, {-0.4f, "00:00"}, {0.0f, "00:00"}};
    for (const auto& [seconds, text] : cases) EXPECT_EQ(LevelState::FormatCountdown(seconds), text) << seconds;

    // Stars by the share of the map's 120 s left: from a half 3, from a quarter 2, else 1.
    const std::vector<std::pair<float, int>> stars = {{120.0f, 3}, {60.0f, 3}, {59.9f, 2}, {30.0f, 2}, {29.9f, 1}, {0.0f, 1}};
    for (const auto& [seconds, expected] : stars) EXPECT_EQ(GamePlayManager::GetCurrentGameStar(seconds), expected) << seconds;
}

TEST_F(LevelGoalsTest, TheTimeOutOffersExtraTimeOnceThenLoses) {
    int offers = 0;
    // Returning true means the offer is open, which holds the loss back until the player has
    // answered.
    LevelState::SetExtraTimeOpener([&offers] { ++offers; return true; });
    // Set before the goals are built and the start message goes out, so the countdown runs for one
    // second.
    map.Time = 1;
    Build({Enemy("Carrot", 1)});
    engine::Messenger::Broadcast(MessageKeys::GAME_START);
    scene.StepFrames(2);
    ASSERT_TRUE(state->IsCountdownRunning());
    // Half a second past the end: the offer has been made, and the level is not lost yet.
    StepSeconds(1.5f);
    EXPECT_EQ(offers, 1);
    EXPECT_EQ(lost, 0);
    EXPECT_TRUE(state->IsOfferingExtraTime());

    state->OnAddMoreTime();  // the ad was watched
    // The countdown goes on with 30 s in place of the used-up time, and the reference for the bar
    // becomes 30 as well, so the bar starts full again.
    EXPECT_FLOAT_EQ(state->GetGameTime(), 30.0f);
    EXPECT_FLOAT_EQ(state->time, 30.0f) << "the bar is relative to the extra time";
    StepSeconds(31.0f);
    // The second time out goes straight to the loss, as the one offer of the level is spent.
    EXPECT_EQ(offers, 1) << "no second offer";
    EXPECT_EQ(lost, 1);
    state->OnLoseGame();
    EXPECT_EQ(lost, 1) << "lost once";
}

TEST_F(LevelGoalsTest, WithoutAnOfferTheTimeOutLosesAtOnce) {
    struct Case {
        bool active;
        bool opens;
    };
    // The two ways to get no offer: extra time switched off, where the opener is not even asked,
    // and an opener that is asked and returns false. Both lose on the same time out.
    for (const Case c : {Case{false, true}, Case{true, false}}) {
        SCOPED_TRACE(c.active ? "the popup can't be opened" : "the extra time is off");
        // The rounds share one fixture, so the count of the round before is cleared first.
        lost = 0;
        int offers = 0;
        // Holds a reference to this round's counter, so it is replaced in each round and removed
        // in TearDown.
        LevelState::SetExtraTimeOpener([&offers, c] { ++offers; return c.opens; });
        SaveLoadSystem::DataManager::gameDB.rewardAdTimeConfig.IsActive = c.active;
        map.Time = 1;
        Build({Enemy("Carrot", 1)});
        engine::Messenger::Broadcast(MessageKeys::GAME_START);
        testing_support::ExpectLog log;
        StepSeconds(1.6f);
        EXPECT_EQ(lost, 1);
        EXPECT_EQ(offers, c.active ? 1 : 0);
    }
}

TEST_F(LevelGoalsTest, StarsAreReadFromTheCountdownOnceAndTheCheatPresetsThem) {
    Build({Enemy("Carrot", 1)});
    EXPECT_FLOAT_EQ(GamePlayManager::GetGameTime(1), 10.0f);
    EXPECT_FLOAT_EQ(GamePlayManager::GetGameTime(2), 60.0f);
    EXPECT_FLOAT_EQ(GamePlayManager::GetGameTime(3), 119.0f);

    engine::Messenger::Broadcast(MessageKeys::GAME_START);
    scene.StepFrames(2);
    StepSeconds(70.0f);  // 50 s left: 2 stars
    // 120 - 70 = 50 s are left, below the half at 60 and above the quarter at 30. The call also
    // stores the time it read in gameTime.
    EXPECT_EQ(GamePlayManager::GameStarAchieved(), 2);
    const float read = GamePlayManager::gameTime;
    EXPECT_NEAR(read, 50.0f, 0.2f);
    StepSeconds(30.0f);
    // The countdown has run on for 30 s, but the stored time is returned, so stars shown late
    // match those first read.
    EXPECT_FLOAT_EQ(GamePlayManager::GameTime(), read) << "kept for the rest of the level";

    // The cheat needs a level run; its 2 stars are a cached 60 s of the 120.
    GamePlayManager::gameTime = 0.0f;
    GamePlayManager::ForceCompleteLevel(2);
    EXPECT_FLOAT_EQ(GamePlayManager::gameTime, 0.0f) << "no level run: nothing";
    // The cheat works through the component's instance, so the same call has an effect from here
    // on.
    scene.AddObject("GamePlayManager").AddComponent<GamePlayManager>();
    // A count of 0 stars is ignored and leaves the stored time alone.
    GamePlayManager::ForceCompleteLevel(0);
    EXPECT_FLOAT_EQ(GamePlayManager::gameTime, 0.0f);
    GamePlayManager::ForceCompleteLevel(2);
    EXPECT_FLOAT_EQ(GamePlayManager::gameTime, 60.0f);
    EXPECT_EQ(completed, 0) << "the goals are left as they are";
}

}  // namespace
}  // namespace kuvo
