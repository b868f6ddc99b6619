// A level's road through its popups on the whole game booted headless: the start popup's Play
// from home, the game scene, the win screen opened as the level run opens it, Next, and home
// again opening the next level's start popup. Only the level run's star count is given here,
// after the boot has filled the popups' door.
#include "engine/core/Templates.h"
#include "engine/driver/DriverCommand.h"
#include "engine/driver/DriverCommandSource.h"
#include "engine/driver/ScriptRunner.h"
#include "engine/input/InputSystem.h"
#include "engine/physics/LayerMask.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "game/actors/player/PlayerController.h"
#include "game/core/settings/PhysicsSettings.h"
#include "game/core/DBMapping.h"
#include "game/core/save/DataManager.h"
#include "game/economy/currency/CurrencyHandler.h"
#include "game/level/GameManager.h"
#include "game/level/GamePlayManager.h"
#include "game/level/GameplayStart.h"
#include "game/ui/framework/GameplayPopupHandler.h"
#include "game/ui/framework/TopPopupHandler.h"
#include "game/ui/popups/LevelComplete.h"
#include "game/ui/popups/LevelPlay.h"
#include "game/ui/popups/LevelPopupFlow.h"
#include "game/ui/theme/ThemedButton.h"
#include "tests/game/level/FlowFixture.h"
#include "tests/support/InProcessDriver.h"
#include "tests/support/SteeringBot.h"

#include <fmt/format.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <optional>

namespace kuvo::flow_test {
namespace {

// Walks the road from one level to the next in two ways: one test presses the popups' buttons
// itself and steps the game until a condition holds, the tests of the derived fixture send text
// commands to an in-process driver and read the state dump each one returns. Both start with
// BootToHome, then choose a level with SetCurrentMap and open the start popup, which shows the
// level chosen. What passes between the steps lives in globals such as the layer handlers, the
// popup flow and the currency totals, so the teardowns put back what a test changed.
class LevelRoadTest : public FlowFixture {
protected:
    // The flow is one object shared by the whole process, so a star count set by a test would
    // still answer in the next one without this reset.
    void TearDown() override {
        LevelPopupFlow::Reset();
        FlowFixture::TearDown();
    }
    // Looked up again on each call instead of being kept, because the road crosses scene loads.
    // Null while there is no top layer, which Shown accepts.
    static LevelPlay* StartPopup() {
        TopPopupHandler* top = TopPopupHandler::Instance();
        return top != nullptr ? top->FindPopup<LevelPlay>(PopupType::LevelPlayPopup) : nullptr;
    }
    // A missing button counts as inactive, so a wait can poll for it from the first frame.
    static bool Active(const engine::Button* button) {
        return button != nullptr && button->GetGameObject().IsActiveInHierarchy();
    }
    // Any phase but Shown answers false, so a wait on this outlasts the opening animation.
    static bool Shown(const Popup* popup) { return popup != nullptr && popup->GetPhase() == engine::PopupPhase::Shown; }
};

TEST_F(LevelRoadTest, FromTheStartPopupIntoTheLevelAndThroughItsWinToTheNextLevelsStartPopup) {
    BootToHome();
    LevelPopupFlow::Get().LevelRun.GameStarAchieved = [] { return 3; };
    // Balances are read before anything is spent or won, so the later checks compare differences
    // and don't depend on what a fresh save starts with.
    const int energy = CurrencyHandler::TotalEnergy();
    const int gems = CurrencyHandler::TotalGem();

    GameManager::SetCurrentMap(1, {});
    TopPopupHandler::Show(PopupType::LevelPlayPopup, {});
    ASSERT_TRUE(StepUntil([] { return Shown(StartPopup()); }, 40));
    EXPECT_EQ(StartPopup()->FindLevelText()->GetText(), "Level 1");
    // Pressed twice with no frame between, as a hasty double tap would be. The check for energy -
    // 1 below fails if the second press also pays for an entry.
    StartPopup()->FindPlayButton()->Press();
    StartPopup()->FindPlayButton()->Press();
    // The scene can be active while the loading screen still covers it, so both conditions have to
    // hold.
    ASSERT_TRUE(StepUntil([] { return IsActive("GameScene") && !GameLoading::IsShowing(); }, 200));
    EXPECT_EQ(CurrencyHandler::TotalEnergy(), energy - 1);

    // Opened directly, with no level played: the star count of 3 set above stands in for the run's
    // result.
    GameplayPopupHandler::Show(PopupType::LevelCompletePopup, {}, {});
    LevelComplete* win = GameplayPopupHandler::Instance()->FindPopup<LevelComplete>(PopupType::LevelCompletePopup);
    ASSERT_NE(win, nullptr);
    ASSERT_TRUE(StepUntil([win] { return !win->IsBusy() && Active(win->FindNextButton()); }, 80));
    EXPECT_EQ(MapRecord().MaxLevelReached, 2) << "won and saved";
    // Gems won may sit in the temporary count before they reach the total, so the two are added
    // before comparing.
    EXPECT_GT(CurrencyHandler::TotalGem() + CurrencyHandler::TempGemReceived, gems) << "level 1 pays gems";
    // The second press must not advance again: currentLevel has to be 2 afterwards, not 3.
    win->FindNextButton()->Press();
    win->FindNextButton()->Press();

    ASSERT_TRUE(StepUntil([] { return IsActive("HomeScene") && Shown(StartPopup()); }, 200));
    EXPECT_EQ(GameManager::currentLevel, 2);
    EXPECT_EQ(StartPopup()->FindLevelText()->GetText(), "Level 2");
    EXPECT_FALSE(StartPopup()->GetTargetSlots().empty());
}

// Commands handed to the play driver one at a time, as a process on the other end of
// `--script -` would.
// Played through the driver as a player plays: taps by text and the stick.
class LevelRoadPlayTest : public LevelRoadTest {
protected:
    // The driver was built on the host, so it goes first, before the base fixture tears down.
    // Input, time scale and game state are global and changed by playing, so they are put back for
    // the next test.
    void TearDown() override {
        driver.reset();
        engine::InputSystem::Reset();
        engine::Time::SetTimeScale(1.0f);
        GamePlayManager::gameState = GameState::None;
        LevelRoadTest::TearDown();
    }
    // Call it after BootToHome, since it dereferences the host, and before the first Send, which
    // uses the driver unchecked.
    void StartDriver() { driver = std::make_unique<testing_support::InProcessDriver>(*host); }
    nlohmann::json Send(const std::string& line) { return driver->Send(line); }
    // Gives the kinds showing on one layer in the dump's order. A layer the dump doesn't list
    // gives an empty vector, which fails the comparison with an expected kind.
    static std::vector<std::string> Showing(const nlohmann::json& dump, const std::string& layer) {
        std::vector<std::string> kinds;
        for (const auto& entry : dump["popups"])
            if (entry["layer"] == layer)
                for (const auto& popup : entry["showing"]) kinds.push_back(popup["kind"]);
        return kinds;
    }

    std::unique_ptr<testing_support::InProcessDriver> driver;
};

TEST_F(LevelRoadPlayTest, StartPlayAndWinLevelOneThenNextOpensLevelTwosStartPopup) {
    BootToHome();
    StartDriver();
    GameManager::SetCurrentMap(1, {});
    TopPopupHandler::Show(PopupType::LevelPlayPopup, {});
    nlohmann::json dump = Send("wait-popup LevelPlayPopup 3");
    dump = Send("tap \"Play\"");
    dump = Send("wait-scene GameScene 10");
    GamePlayManager* level = GamePlayManager::Instance();
    ASSERT_NE(level, nullptr);
    // The scene being loaded isn't enough: the tap on Start needs the board's phase and an
    // interactable button. Both references may resolve to null while the board is being set up,
    // hence the checks before use.
    ASSERT_TRUE(StepUntil(
        [level] {
            const GameplayStart* board = level->gameplayStart.Resolve();
            const ThemedButton* start = board != nullptr ? board->StartButton.Resolve() : nullptr;
            return level->GetPhase() == LevelPhase::StartBoard && start != nullptr && start->IsInteractable();
        },
        600));
    dump = Send("tap \"Start\"");
    dump = Send("wait 0.5");
    ASSERT_EQ(dump["level"]["state"], "playing");
    testing_support::SteeringBot bot;
    // Bounded so that a stuck bot fails instead of hanging: at most 200 moves of 0.25 each, 50 in
    // all. A loss ends the loop as well as a win, and the assertion after it tells them apart.
    for (int step = 0; step < 200 && dump["level"]["state"] == "playing"; ++step) {
        // The bot steers by the newest dump, so each move's answer has to replace the old one
        // before the next turn.
        const std::optional<glm::vec2> way = bot.Next(dump);
        ASSERT_TRUE(way.has_value());
        dump = Send(fmt::format("move {:.3f} {:.3f} 0.25", way->x, way->y));
    }
    ASSERT_EQ(dump["level"]["state"], "won");

    dump = Send("wait-popup LevelCompletePopup 5");
    EXPECT_EQ(Showing(dump, "GameplayPopupHandler"), std::vector<std::string>{"LevelCompletePopup"});
    dump = Send("wait 2.6");
    EXPECT_EQ(MapRecord().MaxLevelReached, 2) << "the win is saved";
    dump = Send("tap \"Next\"");
    dump = Send("wait-scene HomeScene 10");
    dump = Send("wait-popup LevelPlayPopup 5");
    EXPECT_EQ(dump["game"]["currentLevel"], 2);
    EXPECT_EQ(Showing(dump, "TopPopupHandler"), std::vector<std::string>{"LevelPlayPopup"});
    EXPECT_EQ(StartPopup()->FindLevelText()->GetText(), "Level 2");
}

TEST_F(LevelRoadPlayTest, AnOwnedBoosterIsPickedForTheOpenSlotFromTheOptionsOfEveryKind) {
    BootToHome();
    // The booster and the slot are given before the popup opens, so it is built with both in
    // place.
    DBMapping::AddBooster(BoosterItemType::Speeberry, 1);
    SaveLoadSystem::DataManager::boosterDB.UnlockBoosterSlot(1);
    StartDriver();
    GameManager::SetCurrentMap(4, {});
    TopPopupHandler::Show(PopupType::LevelPlayPopup, {});
    nlohmann::json dump = Send("wait-popup LevelPlayPopup 3");
    std::string slot;
    // The full path is taken from the dump because only its tail is known here; it then serves as
    // the target of the tap.
    for (const auto& element : dump["elements"]) {
        const std::string path = element["path"];
        if (path.find("BoosterSlots/Slot0/BtnSlot") != std::string::npos) slot = path;
    }
    ASSERT_FALSE(slot.empty()) << dump["elements"].dump();
    Send("tap " + slot);
    dump = Send("wait-popup BoosterOptionPopup 3");
    std::vector<std::string> amounts;
    for (const auto& element : dump["elements"])
        if (std::string(element["path"]).find("BoosterOptions/BoosterOption/BtnSelect") != std::string::npos)
            amounts.push_back(element["text"]);
    EXPECT_EQ(amounts.size(), dump["boosters"]["offered"].size()) << "a tile for every kind";
    // Exactly one tile may read "x1", or the tap by that text below would be ambiguous.
    EXPECT_EQ(std::count(amounts.begin(), amounts.end(), "x1"), 1);
    Send("tap \"x1\"");
    Send("tap \"Done\"");
    dump = Send("wait-popup LevelPlayPopup 3");
    // Asserted, not just expected, because the next line indexes the first entry.
    ASSERT_EQ(dump["boosters"]["loadout"].size(), 1u) << dump["boosters"].dump();
    EXPECT_EQ(dump["boosters"]["loadout"][0]["boosterType"], "Speeberry");
}

}  // namespace
}  // namespace kuvo::flow_test
