// The popups around a level, with the game flow and the level run they call replaced by a small
// recording fake: what the start popup lists and what Play does with the energy, the win
// popup's timing, payments and single-acting buttons, the loss popup's goal marks and buttons,
// and how the pause and extra-time popups give the time back.
#include "engine/core/Time.h"
#include "engine/input/InputSystem.h"
#include "game/actors/input/PopupNavigationInput.h"
#include "engine/ui/Text.h"
#include "game/ui/audio/AudioController.h"
#include "game/ui/popups/LevelComplete.h"
#include "game/ui/popups/LevelFail.h"
#include "game/ui/popups/LevelPlay.h"
#include "game/ui/popups/LevelPopupFlow.h"
#include "game/ui/popups/PausePopup.h"
#include "game/ui/popups/PopupServices.h"
#include "game/ui/popups/RegisterPopups.h"
#include "game/ui/popups/RewardAdTimePopup.h"
#include "tests/game/ui/framework/PopupFixture.h"

#include <SDL2/SDL.h>

#include <set>
#include <utility>

namespace kuvo::test {
namespace {

// Each prefix runs from the layer down to the popup's panel, and At appends the object inside it.
// WIN with "Buttons/BtnNext", for example, gives the full path that Tap looks up.
constexpr const char* START = "TopPopupHandler/LevelPlayPopup/Content/SafeArea/Panel/";
constexpr const char* WIN = "GameplayPopupHandler/LevelCompletePopup/Content/SafeArea/Panel/";
constexpr const char* LOSS = "GameplayPopupHandler/LevelFailPopup/Content/SafeArea/Panel/";
constexpr const char* PAUSE = "GameplayPopupHandler/PausePopup/Content/SafeArea/Panel/";

std::string At(const char* popup, const std::string& object) { return popup + object; }

LevelGoal Goal(std::string icon, int amount) { return {std::move(icon), amount}; }

// The item is a plain string, and the same string is the key under which the fake AddReward sums
// up what was paid.
MapReward Reward(std::string item, int amount) {
    MapReward reward;
    reward.rewardType = RewardType::Currency;
    reward.itemType = std::move(item);
    reward.Amount = amount;
    return reward;
}

// The fields at the end are both sides of the fake: some are answers the popups receive, the
// others record what the popups asked for. The lambdas capture this fixture, so a field changed in
// the middle of a test counts from the next call on.
class LevelPopupsTest : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        map.Goals = {Goal("🥕", 3), Goal("🍎", 5)};
        map.Rewards = {Reward("Gem", 6), Reward("Star", 2)};

        LevelPopupFlow& flow = LevelPopupFlow::Get();
        flow.CurrentLevel = [this] { return level; };
        flow.CurrentMap = [this] { return std::optional<LevelContents>(map); };
        flow.MaxLevelReached = [this] { return maxLevel; };
        flow.TotalEnergy = [this] { return energy; };
        flow.IsUnlimitedEnergy = [this] { return unlimited; };
        // Spends one energy unless the period is unlimited, then reports back within the same
        // call. It does not check the balance itself, so the popup must refuse a start without
        // energy before getting here.
        flow.StartGame = [this](const LevelPopupFlow::Action& done) {
            ++starts;
            if (!unlimited) --energy;
            if (done) done();
        };
        // Moves the level on as a saved win would, so after one win CurrentLevel already answers
        // 4. A test that wants to win level 3 again has to set it back.
        flow.UnlockNextLevel = [this](int stars) {
            unlocked.push_back(stars);
            ++level;
        };
        flow.SetCompleteData = [this] { ++missionWins; };
        flow.SetCollectedDataWhenLose = [this] { ++missionLosses; };
        // Amounts of the same item add up: Gem 6 and Gem 1 are recorded as 7.
        flow.AddReward = [this](const MapReward& reward) { granted[reward.itemType] += reward.Amount; };
        flow.LeaveLevel = [this](SceneType scene, bool isNext) { leaves.emplace_back(scene, isNext); };
        flow.ReplayGame = [this] { ++replays; };
        flow.IsTutorialCompleted = [this] { return tutorialCompleted; };
        flow.IsBackHome = [this] { return backHome; };
        flow.LevelRun.GameStarAchieved = [this] { return stars; };
        flow.LevelRun.IsGoalCompleted = [this](size_t goal) { return met.count(goal) > 0; };
        flow.LevelRun.OnAddMoreTime = [this] { ++extraTime; };
        flow.LevelRun.OnLoseGame = [this] { ++lost; };
        // The body is empty, but the function is set, and that is what makes the win popup build
        // its spin button.
        flow.LevelRun.BuildLuckySpin = [](engine::Transform&) {};
        // The receiver is kept so that a test can deliver the rate when it likes, and more than
        // once.
        flow.LevelRun.ShowLuckySpin = [this](engine::Transform&, std::function<void(int)> receiver) {
            ++spins;
            spinReceiver = std::move(receiver);
            return true;
        };
        PopupServices::Get().ShowAdForGift = [this](PopupServices::Action complete, PopupServices::Action fail) {
            const PopupServices::Action& outcome = adWatched ? complete : fail;
            if (outcome) outcome();
        };

        RegisterPopups();
        PopupNavigationInput::RideOnTopLayer();
        top = &PopupLayers::CreateTopLayer(GetScene());
        gameplay = &PopupLayers::CreateGameplayLayer(GetScene());
        PopupLayers::CreateNotificationLayer(GetScene());
        Step();
    }
    // The flow and the services hold lambdas that capture this fixture, so they are reset before
    // it goes.
    void TearDown() override {
        LevelPopupFlow::Reset();
        PopupServices::Reset();
        PopupFixture::TearDown();
    }

    // Looks in the top layer first and then in the gameplay layer. The top layer may be null, as
    // in the test that rebuilds the scene without one, but the gameplay layer must exist.
    template <typename P> P* Find(PopupType type) const {
        if (P* popup = top != nullptr ? top->FindPopup<P>(type) : nullptr) return popup;
        return gameplay->FindPopup<P>(type);
    }
    static std::vector<std::string> Amounts(const std::vector<ItemSlot>& slots) {
        std::vector<std::string> amounts;
        for (const ItemSlot& slot : slots) amounts.push_back(slot.Amount->GetText());
        return amounts;
    }
    // Adding 0.5 rounds to the nearest frame at 60 a second: 0.25 s gives 15 frames and 1.45 s
    // gives 87. A plain cast could lose a frame when the float product falls just short of a whole
    // number.
    void StepSeconds(float seconds) { Step(static_cast<int>(seconds * 60.0f + 0.5f)); }
    // A missing button counts as inactive, so test bodies need no null check. The state in the
    // hierarchy is asked for because a button may be hidden through its parent.
    bool Active(const engine::Button* button) const {
        return button != nullptr && button->GetGameObject().IsActiveInHierarchy();
    }
    void OpenWin() {
        GameplayPopupHandler::Show(PopupType::LevelCompletePopup, {}, {});
        Step();
    }
    // The win popup with its buttons out (three stars: 2.4 s).
    LevelComplete& WinUntilButtons() {
        OpenWin();
        // Leaves 0.2 s of margin after the buttons are due with three stars. With fewer stars they
        // come sooner, so the wait is long enough for those too.
        StepSeconds(2.6f);
        LevelComplete& win = *Find<LevelComplete>(PopupType::LevelCompletePopup);
        // ASSERT macros return without a value and so cannot stand in a function that returns a
        // reference; a failure here is recorded and the test runs on.
        EXPECT_FALSE(win.IsBusy());
        return win;
    }
    // The callback stops the time as a paused level would, so the popup has to finish its opening
    // with the time scale at 0.
    void Pause() {
        GameplayPopupHandler::Show(PopupType::PausePopup, [] { engine::Time::SetTimeScale(0.0f); }, {});
        Step(ANIM_FRAMES * 4);
    }

    // Press and release are both handed in before the one Step, so the frame sees a complete key
    // stroke. The event starts zeroed, so no modifier key is set.
    void Key(SDL_Scancode scancode, SDL_Keycode keycode) {
        SDL_Event event{};
        event.type = SDL_KEYDOWN;
        event.key.state = SDL_PRESSED;
        event.key.keysym.scancode = scancode;
        event.key.keysym.sym = keycode;
        engine::InputSystem::HandleEvent(event);
        event.type = SDL_KEYUP;
        event.key.state = SDL_RELEASED;
        engine::InputSystem::HandleEvent(event);
        Step();
    }
    // With nothing selected this gives an empty name, which makes the comparison with the expected
    // button names fail visibly.
    static std::string Selected() {
        const engine::GameObject* selected = engine::EventSystem::FindSelectedGameObject();
        return selected != nullptr ? selected->GetName() : "";
    }

    LevelContents map;
    // Level equal to maxLevel makes a win a first clear, which pays the rewards. A test raises
    // maxLevel above level to get a later clear.
    int level = 3, maxLevel = 3, energy = 2, stars = 3;
    bool unlimited = false, tutorialCompleted = true, backHome = false, adWatched = true;
    int starts = 0, missionWins = 0, missionLosses = 0, replays = 0, extraTime = 0, lost = 0, spins = 0;
    std::vector<int> unlocked;
    std::map<std::string, int> granted;
    std::vector<std::pair<SceneType, bool>> leaves;
    // Holds the positions of the goals that were met, counted from 0 in the order of map.Goals.
    std::set<size_t> met;
    std::function<void(int)> spinReceiver;
    TopPopupHandler* top = nullptr;
    GameplayPopupHandler* gameplay = nullptr;
};

// ---- Level start ------------------------------------------------------------------------------

TEST_F(LevelPopupsTest, LevelStartListsTheChosenLevelsGoalsAndRewardsAfreshOnEveryShow) {
    TopPopupHandler::Show(PopupType::LevelPlayPopup, {});
    Step(ANIM_FRAMES * 4);
    // The reference stays in use after the popup is closed and shown again, because the layer
    // shows the same popup object each time.
    LevelPlay& start = *Find<LevelPlay>(PopupType::LevelPlayPopup);
    EXPECT_EQ(start.FindLevelText()->GetText(), "Level 3");
    EXPECT_EQ(Amounts(start.GetTargetSlots()), (std::vector<std::string>{"x3", "x5"}));
    EXPECT_EQ(Amounts(start.GetRewardSlots()), (std::vector<std::string>{"x6", "x2"}));
    EXPECT_NE(start.FindBoosterSlotParent(), nullptr);

    ASSERT_TRUE(Tap(At(START, "BtnClose")));
    Step(ANIM_FRAMES * 4);
    EXPECT_FALSE(Visible(&start));
    EXPECT_TRUE(start.GetTargetSlots().empty()) << "the tiles go with the popup";

    // Another level, without rewards: an empty row, and the note stays hidden.
    level = 4;
    // One goal where there were two shows that the tiles are rebuilt: a leftover tile would make
    // the list longer than the single "x1".
    map.Goals = {Goal("🍌", 1)};
    map.Rewards.clear();
    TopPopupHandler::Show(PopupType::LevelPlayPopup, {});
    Step(ANIM_FRAMES * 4);
    EXPECT_EQ(start.FindLevelText()->GetText(), "Level 4");
    EXPECT_EQ(Amounts(start.GetTargetSlots()), std::vector<std::string>{"x1"});
    EXPECT_TRUE(start.GetRewardSlots().empty());
    EXPECT_FALSE(start.FindNoRewardNote()->IsActiveSelf());
}

TEST_F(LevelPopupsTest, PlayStartsOnceWithEnergyOrAnUnlimitedPeriodAndOtherwiseAsksForEnergy) {
    struct Case {
        int energy;
        bool unlimited;
        int starts, energyAfter;
        bool noEnergyPopup;
    };
    // The values are energy, unlimited, expected starts, energy afterwards and whether the energy
    // popup shows. A balance of -1 is treated like 0, an unlimited period starts at 0 without
    // spending, and 2 becomes 1 in spite of the second tap.
    for (const Case& c : {Case{0, false, 0, 0, true}, Case{-1, false, 0, -1, true}, Case{0, true, 1, 0, false},
                          Case{2, false, 1, 1, false}}) {
        SCOPED_TRACE(testing::Message() << "energy " << c.energy << (c.unlimited ? ", unlimited" : ""));
        // Removes what the previous case left, since a level-start popup still waiting under the
        // energy popup would disturb the next show.
        TopPopupHandler::ClearAllPopup();
        Step(ANIM_FRAMES * 4);
        energy = c.energy;
        unlimited = c.unlimited;
        starts = 0;
        TopPopupHandler::Show(PopupType::LevelPlayPopup, {});
        Step(ANIM_FRAMES * 4);
        ASSERT_TRUE(Tap("\"Play\""));
        // The result is not asserted, because the button may already be out of reach; what counts
        // is that starts stays at one at most.
        Tap("\"Play\"");  // a second tap while it goes
        Step(ANIM_FRAMES * 4);
        EXPECT_EQ(starts, c.starts);
        EXPECT_EQ(energy, c.energyAfter);
        EXPECT_EQ(Visible(top->GetPopupWithType(PopupType::NoEnergyPopup)), c.noEnergyPopup);
        EXPECT_FALSE(Visible(top->GetPopupWithType(PopupType::LevelPlayPopup)))
            << "hidden once started, covered when asking for energy";
    }
}

// ---- Level complete ---------------------------------------------------------------------------

TEST_F(LevelPopupsTest, WinSavesTheStarsBeforeDrawingThemOneByOneAndOffersTheButtonsLast) {
    // The times checked below and in the other win tests fit 1.5 s plus 0.3 s for each star: 2.1 s
    // with two stars, 2.4 s with three and 1.5 s with none.
    stars = 2;
    OpenWin();
    LevelComplete& win = *Find<LevelComplete>(PopupType::LevelCompletePopup);
    EXPECT_EQ(win.FindLevelText()->GetText(), "LEVEL 3");
    EXPECT_TRUE(win.IsBusy());
    // One frame after opening nothing is saved yet, although the title already shows the level.
    // The title must be read before the save, which moves the level on to 4.
    EXPECT_TRUE(unlocked.empty());
    StepSeconds(0.25f);
    EXPECT_EQ(unlocked, std::vector<int>{2}) << "saved at 0.2 s";
    EXPECT_FALSE(win.FindStar(0)->IsActiveSelf());
    StepSeconds(0.3f);  // 0.55 s
    EXPECT_TRUE(win.FindStar(0)->IsActiveSelf());
    EXPECT_FALSE(win.FindStar(1)->IsActiveSelf());
    StepSeconds(0.3f);  // 0.85 s
    EXPECT_TRUE(win.FindStar(1)->IsActiveSelf());
    // The first star has finished growing by the time the second one appears.
    EXPECT_NEAR(win.FindStar(0)->GetTransform().GetLocalScale().x, 1.0f, 1e-4f);
    EXPECT_FALSE(Active(win.FindNextButton()));
    EXPECT_EQ(missionWins, 0);
    StepSeconds(1.2f);  // 2.05 s: the buttons come at 2.1 s with two stars
    EXPECT_FALSE(Active(win.FindHomeButton()));
    StepSeconds(0.1f);
    EXPECT_FALSE(win.FindStar(2)->IsActiveSelf());
    EXPECT_TRUE(Active(win.FindHomeButton()));
    EXPECT_TRUE(Active(win.FindNextButton()));
    // The missions hear of the win when the buttons come out, well after the stars were saved; at
    // 0.85 s the count was still 0.
    EXPECT_EQ(missionWins, 1);
    EXPECT_EQ(unlocked, std::vector<int>{2});
}

TEST_F(LevelPopupsTest, AFirstClearPaysEachRewardOnceAndALaterClearShowsTheNoteAndPaysNothing) {
    // Five rewards against four cells, with Gem and Star named twice. Payment goes through the
    // whole list, so Gem gets 6 + 1 = 7 and Star 2 + 9 = 11, the last of which has no cell.
    map.Rewards = {Reward("Gem", 6), Reward("Star", 2), Reward("Energy", 1), Reward("Gem", 1), Reward("Star", 9)};
    LevelComplete& win = WinUntilButtons();
    EXPECT_EQ(granted, (std::map<std::string, int>{{"Gem", 7}, {"Star", 11}, {"Energy", 1}}))
        << "more rewards than cells: all are paid";
    const auto& cells = win.GetRewardItems();
    ASSERT_EQ(cells.size(), 4u);
    // A cell shows the amount of its own reward, not the sum of 7 for the item.
    EXPECT_EQ(cells[0].AmountText.Resolve()->GetText(), "x6");
    EXPECT_TRUE(cells[3].TargetObject.Resolve()->IsActiveSelf());
    EXPECT_FALSE(win.FindNoRewardNote()->IsActiveSelf());

    granted.clear();
    // The first win moved the level to 4, so it is set back. Level 3 below a maximum of 5 is a
    // level cleared before.
    level = 3;
    maxLevel = 5;
    GameplayPopupHandler::Instance()->ClearAllPopups();
    Step(ANIM_FRAMES * 4);
    WinUntilButtons();
    EXPECT_TRUE(granted.empty());
    EXPECT_TRUE(win.FindNoRewardNote()->IsActiveSelf());
}

TEST_F(LevelPopupsTest, ZeroStarsDrawNoneAndTheButtonsComeAfterOneAndAHalfSeconds) {
    stars = 0;
    OpenWin();
    LevelComplete& win = *Find<LevelComplete>(PopupType::LevelCompletePopup);
    // The two waits, 1.45 s and then 0.1 s more, lie on either side of the 1.5 s at which the
    // buttons come.
    StepSeconds(1.45f);
    EXPECT_FALSE(Active(win.FindHomeButton()));
    StepSeconds(0.1f);
    EXPECT_TRUE(Active(win.FindHomeButton()));
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(win.FindStar(i)->IsActiveSelf());
}

TEST_F(LevelPopupsTest, NextAndHomeActOnceHoweverOftenTheyAreTapped) {
    for (const char* first : {"BtnNext", "BtnHome"}) {
        SCOPED_TRACE(first);
        leaves.clear();
        GameplayPopupHandler::Instance()->ClearAllPopups();
        Step(ANIM_FRAMES * 4);
        WinUntilButtons();
        ASSERT_TRUE(Tap(At(WIN, std::string("Buttons/") + first)));
        // These taps are not asserted, since the first may have put the buttons out of reach. Both
        // buttons are tried again, because one choice has to block the other as well as itself.
        Tap(At(WIN, std::string("Buttons/") + first));
        Tap(At(WIN, "Buttons/BtnNext"));
        Tap(At(WIN, "Buttons/BtnHome"));
        const bool isNext = std::string(first) == "BtnNext";
        // Both buttons lead to the home scene, and just the flag tells them apart. The list must
        // hold one entry, so a repeated leave fails too.
        EXPECT_EQ(leaves, (std::vector<std::pair<SceneType, bool>>{{SceneType::HomeScene, isNext}}));
    }
}

TEST_F(LevelPopupsTest, DuringTheTutorialOnlyHomeIsOfferedWhenAHomeStepIsDue) {
    // Both conditions are needed for this case: the tutorial is unfinished and its next step is
    // due at home.
    tutorialCompleted = false;
    backHome = true;
    LevelComplete& win = WinUntilButtons();
    EXPECT_TRUE(Active(win.FindHomeButton()));
    EXPECT_FALSE(Active(win.FindNextButton()));
}

TEST_F(LevelPopupsTest, TheLuckySpinWaitsForTheStarsAndPaysOnceWithItsRate) {
    OpenWin();
    LevelComplete& win = *Find<LevelComplete>(PopupType::LevelCompletePopup);
    // Called directly because the button is not out yet: the popup itself has to refuse while it
    // is busy, and the refusal must not use up the spin.
    win.DoubleReward();  // while the stars appear
    EXPECT_EQ(spins, 0);
    StepSeconds(2.6f);
    // Drops the ordinary payment of 6 gems and 2 stars, so what follows is just the spin's extra.
    granted.clear();
    ASSERT_TRUE(Active(win.FindSpinButton()));
    ASSERT_TRUE(Tap(At(WIN, "Body/BtnSpin")));
    ASSERT_EQ(spins, 1);
    spinReceiver(3);
    // The rate covers the whole reward, of which one share was already paid. A rate of 3 therefore
    // adds two more shares: 2 x 6 = 12 gems and 2 x 2 = 4 stars.
    EXPECT_EQ(granted, (std::map<std::string, int>{{"Gem", 12}, {"Star", 4}})) << "three times in all";
    // Neither a second answer from the wheel nor a second request may pay again or open another
    // spin.
    spinReceiver(3);
    win.DoubleReward();
    EXPECT_EQ(granted, (std::map<std::string, int>{{"Gem", 12}, {"Star", 4}})) << "once per popup";
    EXPECT_EQ(spins, 1);
    EXPECT_FALSE(Active(win.FindSpinButton()));

    // A rate of 0 grants nothing, and uses the spin up.
    GameplayPopupHandler::Instance()->ClearAllPopups();
    Step(ANIM_FRAMES * 4);
    // The first win moved the level to 4, so a maximum of 9 makes this a later clear. The spin is
    // still offered although the win itself pays nothing.
    maxLevel = 9;
    WinUntilButtons();
    win.DoubleReward();
    ASSERT_EQ(spins, 2);
    granted.clear();
    spinReceiver(0);
    // The answer of 0 already closed the spin, so a later rate of 4 must not count either.
    spinReceiver(4);
    EXPECT_TRUE(granted.empty());
    EXPECT_FALSE(Active(win.FindSpinButton()));
}

TEST_F(LevelPopupsTest, WithoutASpinFromTheLevelRunThereIsNoSpinButton) {
    // The spin button is settled while the popup is built, and SetUp has already built one.
    // Clearing the function is therefore not enough: the scene is thrown away, the registries are
    // emptied and the popups are registered and created anew.
    LevelPopupFlow::Get().LevelRun.BuildLuckySpin = {};
    scene.reset();
    // The layer died with the old scene, so the pointer is cleared for Find to skip it; gameplay
    // is replaced below.
    top = nullptr;
    ResetRegistries();
    scene = std::make_unique<testing_support::TestScene>();
    RegisterPopups();
    gameplay = &PopupLayers::CreateGameplayLayer(GetScene());
    Step();
    LevelComplete& win = WinUntilButtons();
    EXPECT_EQ(win.FindSpinButton(), nullptr);
    EXPECT_TRUE(Active(win.FindNextButton()));
}

TEST_F(LevelPopupsTest, TheKeyboardReachesTheWinButtonsAndEnterPressesOne) {
    WinUntilButtons();
    std::set<std::string> reached;
    // The arrows walk over the three buttons in no required order, since the names go into a set.
    // The final Down matters for the Enter below, which has to fall on Home or Next: the spin
    // button would not leave the level.
    for (const auto& [scancode, keycode] : {std::pair{SDL_SCANCODE_DOWN, SDLK_DOWN}, std::pair{SDL_SCANCODE_LEFT, SDLK_LEFT},
                                            std::pair{SDL_SCANCODE_UP, SDLK_UP}, std::pair{SDL_SCANCODE_RIGHT, SDLK_RIGHT},
                                            std::pair{SDL_SCANCODE_DOWN, SDLK_DOWN}}) {
        Key(scancode, keycode);
        reached.insert(Selected());
    }
    EXPECT_EQ(reached, (std::set<std::string>{"BtnHome", "BtnNext", "BtnSpin"}));
    Key(SDL_SCANCODE_RETURN, SDLK_RETURN);
    EXPECT_EQ(leaves.size(), 1u) << Selected() << " was pressed";
}

// ---- Level fail -------------------------------------------------------------------------------

TEST_F(LevelPopupsTest, LossMarksEachGoalMetOrMissedAndTellsTheMissionsOnce) {
    // Position 1 is met and 0 is not, so the two slots must show opposite marks. Both marks of
    // each slot are checked, because showing the two together would be wrong as well.
    met = {1};
    GameplayPopupHandler::Show(PopupType::LevelFailPopup, {}, {});
    Step(ANIM_FRAMES * 4);
    LevelFail& loss = *Find<LevelFail>(PopupType::LevelFailPopup);
    EXPECT_EQ(loss.FindLevelText()->GetText(), "LEVEL 3");
    const auto& slots = loss.GetTargetSlots();
    ASSERT_EQ(slots.size(), 2u);
    EXPECT_FALSE(slots[0].CompletedCheck.Resolve()->IsActiveSelf());
    EXPECT_TRUE(slots[0].FailedCheck.Resolve()->IsActiveSelf());
    EXPECT_TRUE(slots[1].CompletedCheck.Resolve()->IsActiveSelf());
    EXPECT_FALSE(slots[1].FailedCheck.Resolve()->IsActiveSelf());
    EXPECT_EQ(missionLosses, 1);
    // A further second goes by to show that the loss is reported once and not repeated while the
    // popup stays open.
    Step(60);
    EXPECT_EQ(missionLosses, 1);
}

TEST_F(LevelPopupsTest, ReplayRunsOnceAfterTheHideAndBlocksHome) {
    GameplayPopupHandler::Show(PopupType::LevelFailPopup, {}, {});
    Step(ANIM_FRAMES * 4);
    ASSERT_TRUE(Tap(At(LOSS, "Buttons/BtnReplay")));
    // The choice is taken at the tap but carried out after the hide, so the taps that follow
    // arrive while a replay is pending and must not change it.
    EXPECT_EQ(replays, 0) << "not before the popup has gone";
    Tap(At(LOSS, "Buttons/BtnReplay"));
    Tap(At(LOSS, "Buttons/BtnHome"));
    Step(ANIM_FRAMES * 4);
    EXPECT_EQ(replays, 1);
    EXPECT_TRUE(leaves.empty());
    EXPECT_FALSE(Visible(Find<LevelFail>(PopupType::LevelFailPopup)));
}

TEST_F(LevelPopupsTest, LossHomeLeavesForHomeOnce) {
    GameplayPopupHandler::Show(PopupType::LevelFailPopup, {}, {});
    Step(ANIM_FRAMES * 4);
    ASSERT_TRUE(Tap(At(LOSS, "Buttons/BtnHome")));
    Tap(At(LOSS, "Buttons/BtnHome"));
    Tap(At(LOSS, "Buttons/BtnReplay"));
    Step(ANIM_FRAMES * 4);
    // The flag is false because a loss does not lead on to a next level, and the single entry
    // shows that the second tap was ignored.
    EXPECT_EQ(leaves, (std::vector<std::pair<SceneType, bool>>{{SceneType::HomeScene, false}}));
    EXPECT_EQ(replays, 0);
}

// ---- Pause ------------------------------------------------------------------------------------

TEST_F(LevelPopupsTest, EveryWayOutOfThePauseGivesTheTimeBackAndTheNextPauseOpensAgain) {
    // The four ways run in one scene, so each round also proves that the pause opens again after
    // the way out before it.
    for (const char* way : {"Body/BtnResume", "BtnClose", "Body/BtnHome", "Body/BtnReplay"}) {
        SCOPED_TRACE(way);
        leaves.clear();
        replays = 0;
        Pause();
        ASSERT_EQ(engine::Time::TimeScale(), 0.0f);
        ASSERT_TRUE(Visible(Find<PausePopup>(PopupType::PausePopup)));
        ASSERT_TRUE(Tap(At(PAUSE, way)));
        // The time must run again as soon as the button is tapped, before the test steps through
        // the popup's hide.
        EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
        Step(ANIM_FRAMES * 4);
        const std::string road(way);
        if (road.ends_with("BtnHome")) {
            EXPECT_EQ(leaves.size(), 1u);
        }
        if (road.ends_with("BtnReplay")) {
            EXPECT_EQ(replays, 1);
            // The fake replay reloads nothing, so the popup is cleared by hand; without this the
            // next round would find the old pause still in the layer.
            GameplayPopupHandler::Instance()->ClearAllPopups();  // the scene reloads
            Step(ANIM_FRAMES * 4);
        } else {
            EXPECT_FALSE(Visible(Find<PausePopup>(PopupType::PausePopup)));
        }
    }
}

TEST_F(LevelPopupsTest, TheSoundSwitchShowsTheAudioState) {
    // Sound and music are set to opposite states, so a popup that mixed up the two would fail.
    // Picture 1 stands for on and picture 0 for off.
    AudioController::IsSoundOn = true;
    AudioController::IsMusicOn = false;
    Pause();
    PausePopup& pause = *Find<PausePopup>(PopupType::PausePopup);
    EXPECT_TRUE(pause.FindSoundPicture(1)->IsActiveSelf());
    EXPECT_FALSE(pause.FindSoundPicture(0)->IsActiveSelf());
    EXPECT_TRUE(pause.FindMusicPicture(0)->IsActiveSelf());
    EXPECT_FALSE(pause.FindMusicPicture(1)->IsActiveSelf());
    ASSERT_TRUE(Tap(At(PAUSE, "Body/Switches/BtnSoundSwitch/BtnSound")));
    EXPECT_FALSE(AudioController::IsSoundOn);
    EXPECT_TRUE(pause.FindSoundPicture(0)->IsActiveSelf());
    EXPECT_FALSE(pause.FindSoundPicture(1)->IsActiveSelf());
    // These switches are static and outlive the test, so both are put back on for the tests that
    // follow.
    AudioController::IsSoundOn = true;
    AudioController::IsMusicOn = true;
}

// ---- Extra time -------------------------------------------------------------------------------

TEST_F(LevelPopupsTest, TheExtraTimeChoiceReachesTheLevelOnceThePopupHasGone) {
    struct Case {
        const char* button;
        bool adWatched;
        int extraTime, lost;
    };
    // An ad that could not be shown ends like a refusal: the level is lost and no time is added.
    for (const Case& c : {Case{"\"Watch Ad\"", true, 1, 0}, Case{"\"Watch Ad\"", false, 0, 1},
                          Case{"\"No Thanks\"", true, 0, 1}}) {
        SCOPED_TRACE(testing::Message() << c.button << (c.adWatched ? "" : ", ad not shown"));
        extraTime = lost = 0;
        adWatched = c.adWatched;
        GameplayPopupHandler::Instance()->ClearAllPopups();
        Step(ANIM_FRAMES * 4);
        GameplayPopupHandler::Show(PopupType::RewardAdTimePopup, [] { engine::Time::SetTimeScale(0.0f); }, {});
        Step(ANIM_FRAMES * 4);
        ASSERT_EQ(engine::Time::TimeScale(), 0.0f);
        ASSERT_TRUE(Tap(c.button));
        EXPECT_EQ(engine::Time::TimeScale(), 1.0f);
        // Giving the time back and passing on the choice are two steps: the first happens at the
        // tap, the second once the popup is hidden.
        EXPECT_EQ(extraTime + lost, 0) << "not before the popup has gone";
        // Both buttons are tapped while the choice is pending. In the No Thanks case this would
        // turn the loss into extra time if the first choice did not hold.
        Tap("\"Watch Ad\"");
        Tap("\"No Thanks\"");
        Step(ANIM_FRAMES * 4);
        EXPECT_EQ(extraTime, c.extraTime);
        EXPECT_EQ(lost, c.lost);
        EXPECT_FALSE(Visible(Find<RewardAdTimePopup>(PopupType::RewardAdTimePopup)));
    }
}

}  // namespace
}  // namespace kuvo::test
