// The level run in the booted game: the preparation's order and waits, the start before the
// goals' HUD shows, the one end whatever arrives together, and levels played through the play
// driver to a win and to a loss.
#include "engine/core/GameObject.h"
#include "engine/core/Templates.h"
#include "engine/driver/DriverCommand.h"
#include "engine/driver/DriverCommandSource.h"
#include "engine/driver/ScriptRunner.h"
#include "engine/input/InputSystem.h"
#include "engine/messaging/Messenger.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "game/actors/input/SingleJoystick.h"
#include "game/actors/player/PlayerController.h"
#include "game/core/events/MessageKeys.h"
#include "game/core/settings/PhysicsSettings.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/Toggle.h"
#include "game/core/db/DBStore.h"
#include "game/core/records/InventoryDB.h"
#include "game/economy/currency/CurrencyHandler.h"
#include "game/level/CheatHandler.h"
#include "game/level/GamePlayManager.h"
#include "game/level/GameplayCollectData.h"
#include "game/level/GameplayStart.h"
#include "game/level/IMap.h"
#include "game/level/LevelController.h"
#include "game/level/LevelState.h"
#include "game/level/LevelTargetItem.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/theme/ThemedButton.h"
#include "tests/game/level/FlowFixture.h"
#include "tests/support/InProcessDriver.h"
#include "tests/support/SteeringBot.h"

#include <cmath>
#include <cstdio>
#include <deque>
#include <nlohmann/json.hpp>
#include <optional>
#include <fmt/format.h>
#include <glm/glm.hpp>

namespace kuvo::flow_test {
namespace {

// Boots the game in-process, enters a level and checks its phases, its end, its cheat panel and
// its tutorial start. The helpers run in a fixed order: the level is entered first, which yields
// its manager, and Start is pressed once the board allows it. Game state, time scale and the
// tutorial flag are static, so they outlive a scene and are put back after a test. The later play
// tests build on this fixture and steer through text commands, reading the level back as JSON.
class LevelRunTest : public FlowFixture {
protected:
    void TearDown() override {
        // These values are static and would leak into the next test, so they are restored before
        // the base fixture takes the game down.
        engine::Time::SetTimeScale(1.0f);
        GamePlayManager::gameState = GameState::None;
        TutorialManager::IsTutorial = false;
        FlowFixture::TearDown();
    }

    // Boots home, then loads the game scene for `level`.
    GamePlayManager* EnterLevel(int level) {
        BootToHome();
        bool found = false;
        // The answer is read on the next line with no step between, so the test relies on the
        // callback running before this call returns. It captures a local and must not be kept for
        // later.
        GameManager::SetCurrentMap(level, [&found](bool ok) { found = ok; });
        // The ASSERT macros need a void function, and this one returns a pointer. It therefore
        // records a failure with EXPECT and leaves it to the tests to stop on a null manager.
        EXPECT_TRUE(found);
        GameManager::LoadSceneAsync(SceneType::GameScene);
        EXPECT_TRUE(StepUntil([] { return IsActive("GameScene") && GamePlayManager::Instance() != nullptr; }, 100));
        return GamePlayManager::Instance();
    }
    // The phase alone is not enough: the board opens first and its button becomes interactable
    // after the note's wait. A board or button that does not resolve counts as not ready, so this
    // can be polled from the first frame.
    static bool StartReady(const GamePlayManager& level) {
        const GameplayStart* board = level.gameplayStart.Resolve();
        const ThemedButton* start = board != nullptr ? board->StartButton.Resolve() : nullptr;
        return level.GetPhase() == LevelPhase::StartBoard && start != nullptr && start->IsInteractable();
    }
    // Presses Start as soon as it can be pressed and waits until the level runs.
    void StartLevel(GamePlayManager& level) {
        ASSERT_TRUE(StepUntil([&level] { return StartReady(level); }, 600));
        level.gameplayStart->StartButton->FindButton()->Press();
        ASSERT_TRUE(StepUntil([] { return GamePlayManager::gameState == GameState::Start; }, 40));
    }
};

// Steps one frame at a time and keeps the first time at which a milestone is seen, then compares
// the gaps between them. The HUD is the last milestone, so seeing it ends the loop; 400 frames is
// the limit if it does not come.
TEST_F(LevelRunTest, ThePreparationRunsInItsOrderWithItsWaits) {
    GamePlayManager* level = EnterLevel(3);
    ASSERT_NE(level, nullptr);
    EXPECT_GE(engine::Messenger::ListenerCount(MessageKeys::GAME_START), 1) << "the goals listen from the scene's load";
    std::optional<double> player, map, closed, board, ready, hud;
    size_t goalsAtMap = 0;
    bool creaturesKnownToGoals = true;
    const LevelController* goals = level->levelController.Resolve();
    ASSERT_NE(goals, nullptr);
    for (int frame = 0; frame < 400 && !hud; ++frame) {
        Step(1);
        const double now = Now();
        if (!player && GamePlayManager::playerController() != nullptr) player = now;
        if (!map && level->IsMapLoaded()) {
            // The goals and creatures are sampled in the very frame the map reports loaded.
            // Sampling after the loop would also pass if they had been filled in late.
            map = now;
            goalsAtMap = goals->GetTargetItems().size();
            for (engine::Transform* creature : GamePlayManager::LevelDictTarget.ListTargets())
                creaturesKnownToGoals &= GamePlayManager::GetCharacterSetting(*creature) != nullptr;
        }
        // Looked at only once the map is loaded, so a frame in which the loading screen is not up
        // yet cannot be taken for its closing.
        if (map && !closed && !GameLoading::IsShowing()) closed = now;
        if (!board && level->GetPhase() == LevelPhase::StartBoard) board = now;
        if (!ready && StartReady(*level)) ready = now;
        if (!hud && goals->hudRoot->IsActiveSelf()) hud = now;
    }
    ASSERT_TRUE(player && map && closed && board && ready && hud);
    EXPECT_LE(*player, *map) << "the player stands before the map is built";
    EXPECT_EQ(goalsAtMap, 2u) << "level 3's two goals exist before its creatures";
    EXPECT_GT(GamePlayManager::LevelDictTarget.Count(), 0u);
    EXPECT_TRUE(creaturesKnownToGoals);
    // Times are read once per step, so a milestone can be seen up to a frame late. The small extra
    // absorbs floating-point rounding.
    const double frame = FRAME + 1e-6;
    EXPECT_NEAR(*closed - *map, 0.5 + FRAME, frame) << "an end of frame, then 0.5 s";
    EXPECT_NEAR(*board - *closed, 0.5, frame);
    EXPECT_NEAR(*ready - *board, GameplayStart::DEFAULT_NOTE_WAIT, frame);
    // Both this and the wait for the button count from the board's opening. The loop stops at the
    // HUD, so the button has to be ready no later than that for the assertion above to hold.
    EXPECT_NEAR(*hud - *board, 2.0, frame);
    EXPECT_EQ(level->gameplayStart->GetGameObject().IsActiveSelf(), true);
}

// The button is ready before the HUD's 2 s are over, so pressing at once starts the level early.
// The countdown and the HUD must then come with the start and not wait for the rest of that time.
TEST_F(LevelRunTest, StartPressedBeforeTheHudShowsStartsTheCountdown) {
    GamePlayManager* level = EnterLevel(1);
    ASSERT_NE(level, nullptr);
    StartLevel(*level);
    EXPECT_FALSE(level->gameplayStart->GetGameObject().IsActiveSelf()) << "the board has gone";
    Step(2);
    const LevelState* state = level->levelController->levelState.Resolve();
    ASSERT_NE(state, nullptr);
    EXPECT_TRUE(state->IsCountdownRunning());
    EXPECT_TRUE(level->levelController->hudRoot->IsActiveSelf());
    EXPECT_EQ(level->GetPhase(), LevelPhase::Playing);
    EXPECT_NE(GameManager::gameplayCollectData, nullptr);
}

// The messages of a case are broadcast back to back with no frame between them. The first outcome
// must stick: a win followed by LOSE_GAME stays a win, and the reverse stays a loss.
TEST_F(LevelRunTest, TheLevelEndsOnceWhateverArrivesTogether) {
    struct Case {
        const char* name;
        std::vector<engine::MessageKey<void>> messages;
        GameState outcome;
    };
    const std::vector<Case> cases = {
        {"the last goal eaten as the countdown ends", {MessageKeys::COMPLETE_LEVEL, MessageKeys::LOSE_GAME}, GameState::Win},
        {"the countdown ends as the last goal is eaten", {MessageKeys::LOSE_GAME, MessageKeys::COMPLETE_LEVEL}, GameState::Lose},
        {"the player dies during the win", {MessageKeys::COMPLETE_LEVEL, MessageKeys::END_GAME, MessageKeys::LOSE_GAME},
         GameState::Win},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GamePlayManager* level = EnterLevel(1);
        ASSERT_NE(level, nullptr);
        StartLevel(*level);
        int ends = 0;
        // The listener counts into a local of this loop pass, so it has to be removed before the
        // pass ends.
        engine::Subscription endHeard = engine::Messenger::AddListener(MessageKeys::END_GAME, [&ends] { ++ends; });
        for (const auto& message : c.messages) engine::Messenger::Broadcast(message);
        EXPECT_EQ(GamePlayManager::gameState, c.outcome);
        EXPECT_EQ(level->GetPhase(), c.outcome == GameState::Win ? LevelPhase::Won : LevelPhase::Lost);
        // The level broadcasts END_GAME once for its own end. The three-message case sends one
        // more by hand, which makes 2, while the two-message cases expect 1.
        const int expectedEnds = c.messages.size() == 3 ? 2 : 1;  // the death's own "EndGame" is its own
        EXPECT_EQ(ends, expectedEnds);
        ILevelPlayer* player = GamePlayManager::playerController();
        ASSERT_NE(player, nullptr);
        // The two steps bracket the one-second delay: at 0.9 s the player is still shown, at 1.2 s
        // it is hidden.
        StepSeconds(0.9f);
        EXPECT_TRUE(player->GetPlayerObject().IsActiveSelf());
        StepSeconds(0.3f);
        EXPECT_FALSE(player->GetPlayerObject().IsActiveSelf()) << "hidden 1 s after the end, for the popup";
        EXPECT_FALSE(level->singleJoystick->GetGameObject().IsActiveSelf()) << "the stick goes at the end";
        endHeard.Remove();
        // The next case boots a new game, so the old host goes first, after the listener. The
        // static game state does not go with the host and is cleared by hand.
        host.reset();
        ResetRun();
        GamePlayManager::gameState = GameState::None;
    }
}

}  // namespace
}  // namespace kuvo::flow_test

namespace kuvo::flow_test {
namespace {

// Adds a driver that takes command lines such as "wait 0.5" and answers with a JSON dump of the
// game. The tests decide their next command from that dump, as a player would from the screen.
class LevelPlayTest : public LevelRunTest {
protected:
    void TearDown() override {
        // The driver was built on a reference to the host, so it must go before the base fixture
        // takes the host down. Input left over from its commands is cleared as well.
        driver.reset();
        engine::InputSystem::Reset();
        LevelRunTest::TearDown();
    }
    // Dereferences the host, so a level must have been entered before this is called.
    void StartDriver() { driver = std::make_unique<testing_support::InProcessDriver>(*host); }
    nlohmann::json Send(const std::string& line) { return driver->Send(line); }

    std::unique_ptr<testing_support::InProcessDriver> driver;
};

// Plays two levels in one test, first to a win by steering at the goals, then to a loss by
// standing still. A fresh host is booted between them.
TEST_F(LevelPlayTest, SteeringToTheGoalsWinsLevelOneAndWaitingLosesLevelTwo) {
    GamePlayManager* level = EnterLevel(1);
    ASSERT_NE(level, nullptr);
    StartDriver();
    // A short wait is a cheap way to get a first dump without touching the level.
    nlohmann::json dump = Send("wait 0.1");
    EXPECT_EQ(dump["level"]["number"], 1);
    ASSERT_TRUE(StepUntil([level] { return StartReady(*level); }, 600));
    dump = Send("tap \"Start\"");
    dump = Send("wait 0.5");
    ASSERT_EQ(dump["level"]["state"], "playing");
    EXPECT_EQ(dump["level"]["targets"][0]["type"], "Carrot");
    const float startTime = dump["level"]["timeLeft"].get<float>();

    // Towards the nearest carrot still counted, a quarter second at a time.
    testing_support::SteeringBot bot;
    // At a quarter second per move, 200 steps allow at most 50 s of play. The loop also ends as
    // soon as the level is won or lost, and the assertion after it tells which.
    for (int step = 0; step < 200 && dump["level"]["state"] == "playing"; ++step) {
        // The bot works from the last dump alone, so a direction is at most one move old. Having
        // no direction while the level is still playing means a goal is left that cannot be
        // reached.
        const std::optional<glm::vec2> way = bot.Next(dump);
        ASSERT_TRUE(way.has_value()) << "a goal is left but no creature for it";
        dump = Send(fmt::format("move {:.3f} {:.3f} 0.25", way->x, way->y));
    }
    ASSERT_EQ(dump["level"]["state"], "won");
    EXPECT_EQ(dump["level"]["targets"][0]["left"], 0);
    EXPECT_GT(dump["level"]["timeLeft"].get<float>(), 0.0f);
    EXPECT_LT(dump["level"]["timeLeft"].get<float>(), startTime);
    // At least 3, not exactly 3: the steering may eat more carrots than the goal asks for, while
    // the goal's own count must stand at 0.
    EXPECT_GE(dump["level"]["collect"]["enemies"]["Carrot"].get<int>(), 3);
    EXPECT_EQ(dump["level"]["collect"]["level"], 1);
    EXPECT_EQ(GamePlayManager::gameState, GameState::Win);
    const int stars = GamePlayManager::GameStarAchieved();
    EXPECT_GE(stars, 1);
    EXPECT_LE(stars, 3);
    // Longer than the one-second delay after which the player is hidden, to show that this step
    // does not change the recorded outcome.
    dump = Send("wait 1.2");
    EXPECT_EQ(dump["level"]["state"], "won") << "the end is kept";

    // Level 2: Start, then nothing until the countdown has run out (no extra time here).
    driver.reset();
    // The driver has already been dropped above, since it refers to this host. Entering level 2
    // then boots from a clean start.
    host.reset();
    ResetRun();
    level = EnterLevel(2);
    ASSERT_NE(level, nullptr);
    // Otherwise an offer of more time could stand between the end of the countdown and the loss
    // that is checked below.
    SaveLoadSystem::DataManager::gameDB.rewardAdTimeConfig.IsActive = false;
    StartDriver();
    ASSERT_TRUE(StepUntil([level] { return StartReady(*level); }, 600));
    dump = Send("tap \"Start\"");
    dump = Send("wait 1");
    ASSERT_EQ(dump["level"]["state"], "playing");
    const float time = dump["level"]["timeLeft"].get<float>();
    EXPECT_GT(time, 55.0f);
    // Waits until about one second is left: with 58.4 s on the clock it waits 57.4 s. The level
    // must still be playing there, with its stars down to one. The next wait of 2 s then carries
    // it past zero.
    dump = Send(fmt::format("wait {:.1f}", time - 1.0f));
    EXPECT_EQ(dump["level"]["state"], "playing");
    EXPECT_EQ(dump["level"]["starsNow"], 1);
    dump = Send("wait 2");
    EXPECT_EQ(dump["level"]["state"], "lost");
    EXPECT_LE(dump["level"]["timeLeft"].get<float>(), 0.0f);
    // The goal still shows its full count, so the loss came from the clock and not from anything
    // the player did.
    EXPECT_EQ(dump["level"]["targets"][0]["left"], 3) << "nothing was eaten";
    EXPECT_EQ(dump["level"]["collect"]["level"], 2);
    EXPECT_TRUE(dump["level"]["collect"]["enemies"].empty());
    EXPECT_EQ(GamePlayManager::gameState, GameState::Lose);
}

}  // namespace
}  // namespace kuvo::flow_test

namespace kuvo::flow_test {
namespace {

// The argument includes inactive objects. The panel hides itself at start, so a plain search would
// miss it.
CheatHandler* FindCheat() {
    return engine::SceneManager::GetActiveScene()->FindObjectOfType<CheatHandler>(true);
}
// Presses the button component directly, without going through touch input, so it does not matter
// whether the button can be reached on screen.
void Press(const engine::Handle<ThemedButton>& button) { button->FindButton()->Press(); }

// Forces the hidden panel open by hand to show that hiding is not its only guard. The toggle still
// opens the list, but the buttons must change neither the gems nor the game time.
TEST_F(LevelRunTest, TheCheatPanelDisarmedGrantsNothing) {
    GamePlayManager* level = EnterLevel(1);
    ASSERT_NE(level, nullptr);
    Step(2);
    CheatHandler* cheat = FindCheat();
    ASSERT_NE(cheat, nullptr);
    EXPECT_FALSE(cheat->CheatEnabled) << "shipped off";
    EXPECT_FALSE(cheat->GetGameObject().IsActiveSelf()) << "hidden at start";
    cheat->GetGameObject().SetActive(true);
    cheat->CheatToggle->SetIsOn(true);
    EXPECT_TRUE(cheat->ScrollviewCheat->IsActiveSelf());
    const int gems = CurrencyHandler::TotalGem();
    Press(cheat->btnAddGem);
    Press(cheat->btnCompleteLV);
    EXPECT_EQ(CurrencyHandler::TotalGem(), gems);
    EXPECT_FLOAT_EQ(GamePlayManager::gameTime, 0.0f);
    // The dropdowns are filled only when the panel is armed. Here the booster list keeps its
    // single authored entry and the chest list stays empty, against 11 and 6 entries in the armed
    // test.
    EXPECT_EQ(cheat->dropdownBooster->options.size(), 1u) << "the authored options stay";
    EXPECT_TRUE(cheat->dropdownChest->options.empty());
}

TEST_F(LevelRunTest, TheArmedCheatPanelGrantsAndPresetsTheStars) {
    // Written before the level is entered, because the game reads its content while it boots and
    // loads.
    WriteContent("cheat.json", R"({"CheatEnabled": true})");
    std::vector<ChestItemType> opened;
    // The opener is static and captures a local vector by reference, so it is replaced by an empty
    // one at the end of the test.
    CheatHandler::SetChestOpener([&opened](ChestItemType kind) { opened.push_back(kind); });
    GamePlayManager* level = EnterLevel(1);
    ASSERT_NE(level, nullptr);
    Step(2);
    CheatHandler* cheat = FindCheat();
    ASSERT_NE(cheat, nullptr);
    ASSERT_TRUE(cheat->CheatEnabled);
    EXPECT_FALSE(cheat->GetGameObject().IsActiveSelf());
    // The key sits above the panel in the hierarchy, so it stays usable while the panel itself is
    // inactive. The search therefore starts from the panel's parent.
    cheat->GetTransform().GetParent()->GetGameObject().GetComponentInParent<CheatPanelKey>()->Show();
    EXPECT_TRUE(cheat->GetGameObject().IsActiveSelf()) << "the key shows it again";
    EXPECT_FALSE(cheat->ScrollviewCheat->IsActiveSelf());
    cheat->CheatToggle->SetIsOn(true);
    EXPECT_TRUE(cheat->ScrollviewCheat->IsActiveSelf());

    const std::vector<std::string> chests = {"Common", "Rare", "Epic", "Legendary", "Secret", "Mystery"};
    ASSERT_EQ(cheat->dropdownChest->options.size(), chests.size());
    for (size_t i = 0; i < chests.size(); ++i) EXPECT_EQ(cheat->dropdownChest->options[i].text, chests[i]);
    ASSERT_EQ(cheat->dropdownBooster->options.size(), 11u);
    EXPECT_EQ(cheat->dropdownBooster->options[0].text, "None");
    EXPECT_EQ(cheat->dropdownBooster->options[9].text, "Wooway");
    // The last entry shows a bare number, so the list runs one past the final named booster: index
    // 9 has a name, index 10 reads "10".
    EXPECT_EQ(cheat->dropdownBooster->options[10].text, "10");

    const int gems = CurrencyHandler::TotalGem();
    const int stars = CurrencyHandler::TotalStar();
    Press(cheat->btnAddGem);
    Press(cheat->btnAddStar);
    EXPECT_EQ(CurrencyHandler::TotalGem(), gems + 1000);
    EXPECT_EQ(CurrencyHandler::TotalStar(), stars + 50);

    // Looks the amount up afresh at each call, so it sees what the button wrote. It returns -1
    // when there is no such entry, which keeps a missing entry apart from an amount of 0.
    auto rareCount = [] {
        for (const auto& chest : DBStore::Current()->INVENTORY().ChestItemDB.LstItem)
            if (chest.ChestType == ChestItemType::Rare) return chest.Amount;
        return -1;
    };
    const int rare = rareCount();
    ASSERT_GE(rare, 0) << "the inventory has a rare chest entry";
    // The value is an index into the chest names checked above, so 1 selects "Rare". The press
    // must both add one to the inventory and call the opener with that kind.
    cheat->dropdownChest->SetValue(1);
    Press(cheat->btnAddChest);
    EXPECT_EQ(rareCount(), rare + 1);
    EXPECT_EQ(opened, std::vector<ChestItemType>{ChestItemType::Rare});

    // The dropdown counts from 0, so index 2 stands for three stars. The button presets the game
    // time that the star count is worked out from, although the level has not been started.
    cheat->dropdownStar->SetValue(2);
    Press(cheat->btnCompleteLV);
    EXPECT_FLOAT_EQ(GamePlayManager::gameTime, 59.0f) << "three stars: the map's 60 s less one";
    EXPECT_EQ(GamePlayManager::GameStarAchieved(), 3);
    CheatHandler::SetChestOpener({});
}

}  // namespace
}  // namespace kuvo::flow_test

namespace kuvo::flow_test {
namespace {

// Does the steps of the level entry by hand, because the tutorial state has to be set after the
// boot and before the game scene loads. The shared helper does both in one go and leaves no room
// between.
TEST_F(LevelRunTest, AtTheFirstTutorialStepTheTutorialsOwnButtonStartsTheLevel) {
    BootToHome();
    // The first step running, as when a new player's tutorial leads the level.
    TutorialManager::IsTutorial = true;
    SaveLoadSystem::DataManager::tutorialDB.Step = 1;
    GameManager::SetCurrentMap(1, nullptr);
    GameManager::LoadSceneAsync(SceneType::GameScene);
    ASSERT_TRUE(StepUntil([] { return GamePlayManager::Instance() != nullptr; }, 100));
    GamePlayManager& level = *GamePlayManager::Instance();
    ASSERT_TRUE(StepUntil([&level] { return level.GetPhase() == LevelPhase::StartBoard; }, 600));
    GameplayStart& board = *level.gameplayStart;
    // Taken in the first frame in which the board is seen open, so the wait measured from here can
    // be off by one frame. It is compared with the board's own delay, not with the default note's
    // wait.
    const double opened = Now();
    EXPECT_TRUE(board.TutorialNote->IsActiveSelf());
    EXPECT_FALSE(board.DefaultNote->IsActiveSelf());
    ASSERT_TRUE(StepUntil([&level] { return StartReady(level); }, 100));
    EXPECT_NEAR(Now() - opened, board.delay, FRAME + 1e-6) << "Start waits for the tutorial's note";
    EXPECT_TRUE(board.TutorialTextNote->IsActiveSelf());
    EXPECT_FALSE(level.levelController->PauseButton->GetGameObject().IsActiveSelf()) << "no pause in the first step";

    // In this step the board's Start only marks the board as ready and brings up the tutorial's
    // button. The full second afterwards shows that the phase does not move on by itself.
    board.StartButton->FindButton()->Press();
    StepSeconds(1.0f);
    EXPECT_TRUE(board.canStart);
    EXPECT_EQ(level.GetPhase(), LevelPhase::StartBoard) << "the tutorial starts the level, not the board";
    EXPECT_TRUE(board.StartTutorialButton->GetGameObject().IsActiveSelf());
    EXPECT_TRUE(level.singleJoystick->GetGameObject().IsActiveSelf()) << "the stick is there for the tutorial's hand";
    EXPECT_TRUE(GamePlayManager::IsGameReady());

    // The phase is checked without a step in between, so this press has to start the level before
    // it returns.
    board.StartTutorialButton->FindButton()->Press();
    EXPECT_EQ(level.GetPhase(), LevelPhase::Playing);
    EXPECT_FALSE(board.GetGameObject().IsActiveSelf());
}

}  // namespace
}  // namespace kuvo::flow_test
