// The currency chips on a headless canvas: they count to new balances, show the refill wait and
// the unlimited-energy period, open the shop, and tell the state dump what they show.
#include "SourcePaths.h"

#include "engine/core/Application.h"
#include "engine/driver/StateDump.h"
#include "engine/render/Screen.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/LayoutGroup.h"
#include "game/core/events/MessageKeys.h"
#include "game/economy/currency/GameFeatureManager.h"
#include "game/economy/screens/CurrencyChips.h"
#include "game/economy/screens/CurrencyHUDs.h"
#include "game/ui/audio/AudioController.h"
#include "game/ui/theme/Theme.h"
#include "game/ui/theme/UIFactory.h"
#include "tests/game/economy/EconomyFixture.h"

namespace economy_test {
namespace {

// Needs no window or renderer: the tests step the scene and read back what the chips say they
// show. The theme is loaded before the canvas is made, since UIFactory builds from it.
class CurrencyChipsTest : public EconomyFixture {
protected:
    void SetUp() override {
        EconomyFixture::SetUp();
        Theme::Reset();
        ASSERT_TRUE(Theme::Load(GAME_CONTENT_DIR));
        engine::Screen::SetSize(1280, 720);
        engine::EventSystem::Reset();
        canvas = &UIFactory::ScreenCanvas(scene->GetScene(), "Canvas");
    }
    void TearDown() override {
        // The opener is static and may hold a reference to a local of the test that set it, so it
        // must be cleared before that test's successor runs.
        HUDItem::SetShopOpener({});
        engine::EventSystem::Reset();
        engine::Screen::SetSize(engine::Screen::DEFAULT_WIDTH, engine::Screen::DEFAULT_HEIGHT);
        EconomyFixture::TearDown();
        Theme::Reset();
    }
    template <typename T> T& Chip(std::string_view path) {
        engine::GameObject* object = scene->GetScene().FindGameObject(path);
        EXPECT_NE(object, nullptr) << path;
        return *object->GetComponent<T>();
    }

    engine::Canvas* canvas = nullptr;
};

TEST_F(CurrencyChipsTest, ChipsCountUpToTheNewBalance) {
    Currency(CurrencyItemType::Star).Amount = 40;
    AddCurrencyChips(canvas->GetTransform());
    StarHUD& star = Chip<StarHUD>("Canvas/CurrencyChips/StarHUD");
    scene->StepFrames(1);  // the chips start, register and push their id
    scene->StepFrames(6);
    // Six frames after the start the count is still under way, so the text must lie strictly
    // between 0 and the balance of 40.
    const int shownMidway = std::stoi(star.GetShownText());
    EXPECT_GT(shownMidway, 0) << "a count, not a jump";
    EXPECT_LT(shownMidway, 40);
    StepSeconds(0.3f);
    EXPECT_EQ(star.GetShownText(), "40");

    // Two grants 0.1 s apart: the second count starts from the first one's target.
    CurrencyHandler::AddCurrency(CurrencyItemType::Star, 60);
    // Adds to the 40 already shown, so the first count is heading for 100 when the second grant
    // arrives and moves the target to 200.
    StepSeconds(0.1f);
    CurrencyHandler::AddCurrency(CurrencyItemType::Star, 100);
    scene->StepFrames(1);
    // Holds however far the first count had got, because the new count begins at 100 and not at
    // the number on screen.
    EXPECT_GE(std::stoi(star.GetShownText()), 100);
    StepSeconds(0.3f);
    EXPECT_EQ(star.GetShownText(), "200");
    EXPECT_EQ(star.GetCurrentValue(), 200);
}

// Tests both sides of the switch: 99999 is still written in full, and one more gem makes 100000,
// shown as 100K.
TEST_F(CurrencyChipsTest, LargeBalancesShowTheShortForm) {
    Currency(CurrencyItemType::Gem).Amount = 99999;
    GemHUD& gem = AddGemChip(canvas->GetTransform());
    scene->StepFrames(1);
    StepSeconds(0.3f);
    EXPECT_EQ(gem.GetShownText(), "99999");
    CurrencyHandler::AddCurrency(CurrencyItemType::Gem, 1);
    StepSeconds(0.3f);
    EXPECT_EQ(gem.GetShownText(), "100K");
}

TEST_F(CurrencyChipsTest, TheEnergyChipShowsTheRefillWaitOnlyBelowTheMaximum) {
    // A wait of 299 s is stored although energy is full; it must stay hidden until something is
    // spent.
    SetEnergy(5, 299.0f, now);
    EnergyHUD& energy = AddEnergyChip(canvas->GetTransform());
    scene->StepFrames(1);
    StepSeconds(0.3f);
    EXPECT_EQ(energy.GetShownText(), "5");
    EXPECT_EQ(energy.GetShownCountdown(), "") << "full: no countdown";

    ASSERT_TRUE(CurrencyHandler::SpendCurrency(CurrencyItemType::Energy, 1));
    StepSeconds(0.3f);
    EXPECT_EQ(energy.GetShownText(), "4");
    // The spend uncovers the stored wait: 299 s is 4 × 60 + 59.
    EXPECT_EQ(energy.GetShownCountdown(), "04:59");
    // Written straight into the record, with no currency call to announce it, so the chip can pick
    // it up only through its own redraw each second. The text drops the fraction: 61 s gives
    // 01:01.
    Currency(CurrencyItemType::Energy).ElapsedRecoveryTime = 61.5f;
    StepSeconds(1.0f);
    EXPECT_EQ(energy.GetShownCountdown(), "01:01") << "redrawn every second from the stored wait";
}

TEST_F(CurrencyChipsTest, DuringAnUnlimitedPeriodTheEnergyChipShowsTheTimeLeftAndTheInfiniteIcon) {
    SetEnergy(5, 300.0f, now);
    EnergyHUD& energy = AddEnergyChip(canvas->GetTransform());
    scene->StepFrames(1);
    GameFeatureManager& manager = GameFeatureManager::CreateIn(scene->GetScene());
    manager.AddEnergyTimerFearure(86400.0f);
    // Checked without stepping a frame: the chip switches as soon as the period is added. 86400 s
    // is 1440 minutes, which are not turned into hours.
    EXPECT_TRUE(energy.IsInfiniteShown());
    EXPECT_EQ(energy.GetShownCountdown(), "1440:00");
    EXPECT_FALSE(scene->GetScene().FindGameObject("Canvas/EnergyHUD/Value")->IsActiveSelf()) << "the number is hidden";

    CurrencyHandler::SpendCurrency(CurrencyItemType::Energy, 1);
    scene->StepFrames(1);
    EXPECT_TRUE(energy.IsInfiniteShown()) << "energy changes don't interrupt the period's display";

    // A negative time shortens the running period: 86400 - 86399 leaves about one second, which
    // the 1.5 s step below outlasts.
    manager.AddEnergyTimerFearure(-86399.0f);  // a second left
    // Puts energy back at the maximum after the spend above, so when the period ends the chip has
    // a number to show but no wait.
    Currency(CurrencyItemType::Energy).Amount = 5;
    StepSeconds(1.5f);
    EXPECT_FALSE(energy.IsInfiniteShown());
    EXPECT_TRUE(scene->GetScene().FindGameObject("Canvas/EnergyHUD/Value")->IsActiveSelf());
    EXPECT_EQ(energy.GetShownText(), "5");
    EXPECT_EQ(energy.GetShownCountdown(), "") << "a period ending at five shows no refill wait";
}

TEST_F(CurrencyChipsTest, TheTimeTextHasMinutesAndSeconds) {
    // Minutes and seconds are padded to two digits and minutes never roll over into hours: 3725 s
    // is 62 × 60 + 5, hence 62:05.
    const std::pair<int, const char*> rows[] = {{299, "04:59"}, {600, "10:00"}, {3725, "62:05"},
                                                {59, "00:59"},  {0, "00:00"},   {86400, "1440:00"}};
    for (const auto& [seconds, text] : rows) EXPECT_EQ(EnergyHUD::GetTimeConvertMinues(seconds), text) << seconds;
}

TEST_F(CurrencyChipsTest, TappingGemsOrEnergyClicksAndOpensTheirShopSection) {
    std::vector<ShopType> opened;
    // Records the sections in the order they are asked for, so the comparison below catches a
    // swapped button as well as a missing or doubled call.
    HUDItem::SetShopOpener([&opened](ShopType section) { opened.push_back(section); });
    AudioController::CreateIn(scene->GetScene());
    AddCurrencyChips(canvas->GetTransform());
    // The chips get frames to start before their buttons are pressed.
    scene->StepFrames(2);

    scene->GetScene().FindGameObject("Canvas/CurrencyChips/GemHUD/BtnPlus")->GetComponent<engine::Button>()->Press();
    scene->GetScene().FindGameObject("Canvas/CurrencyChips/EnergyHUD/BtnPlus")->GetComponent<engine::Button>()->Press();
    EXPECT_EQ(opened, (std::vector<ShopType>{ShopType::Gem, ShopType::Energy}));
    // One click sound for each of the two presses.
    EXPECT_EQ(std::count(AudioController::RecentEffects().begin(), AudioController::RecentEffects().end(), "Click"), 2);
    EXPECT_EQ(scene->GetScene().FindGameObject("Canvas/CurrencyChips/StarHUD/BtnPlus"), nullptr)
        << "stars have no action";
}

// Pins down a side effect to know before changing how chips unsubscribe: the cleanup of one chip
// removes the listeners of its message id, including those of other chips that still exist.
TEST_F(CurrencyChipsTest, DestroyingOneChipSilencesEveryChipOfItsCurrency) {
    EnergyHUD& first = AddEnergyChip(canvas->GetTransform(), "First");
    EnergyHUD& second = AddEnergyChip(canvas->GetTransform(), "Second");
    scene->StepFrames(1);
    StepSeconds(0.3f);
    engine::Destroy(&first.GetGameObject());
    // The frame lets the destruction and its cleanup happen before energy is granted.
    scene->StepFrames(1);
    CurrencyHandler::AddCurrency(CurrencyItemType::Energy, 3);
    StepSeconds(0.3f);
    // Three energy were granted, yet the surviving chip keeps its old number because the message
    // no longer reaches it.
    EXPECT_EQ(second.GetShownText(), "5") << "the bus lost every listener of the energy id";
}

TEST_F(CurrencyChipsTest, TheStateDumpTellsWhatEachChipShows) {
    SetEnergy(3, 125.0f, now);
    Currency(CurrencyItemType::Gem).Amount = 250;
    RegisterCurrencyChipsDump();
    AddCurrencyChips(canvas->GetTransform());
    scene->StepFrames(1);
    StepSeconds(0.5f);

    // The entries follow the row's order: star, energy, gem. The text is dumped as a string and
    // the value as a number, and 125 s reads as 2 × 60 + 5.
    const engine::StateDump::Json chips = engine::StateDump::Build()["chips"];
    ASSERT_EQ(chips.size(), 3u);
    EXPECT_EQ(chips[0]["chip"], "StarHUD");
    EXPECT_EQ(chips[1]["chip"], "EnergyHUD");
    EXPECT_EQ(chips[1]["text"], "3");
    EXPECT_EQ(chips[1]["countdown"], "02:05");
    EXPECT_EQ(chips[1]["unlimited"], false);
    EXPECT_EQ(chips[2]["text"], "250");
    EXPECT_EQ(chips[2]["value"], 250);
}

}  // namespace
}  // namespace economy_test
