// The energy popup over the level-start popup and the ad break at the end of a level, with the
// currencies, ads and shop page they call replaced by small fakes: what each button does, what
// is left on the top layer afterwards, and the break's countdown.
#include "game/ui/popups/AdBreakPopup.h"
#include "game/ui/popups/EnergyPopup.h"
#include "game/ui/popups/NotificationPopup.h"
#include "game/ui/popups/PopupServices.h"
#include "game/ui/popups/RegisterPopups.h"
#include "tests/game/ui/framework/PopupFixture.h"

namespace kuvo::test {
namespace {

constexpr PopupType LEVEL_START = PopupType::LevelPlayPopup;

// The fakes below capture this fixture and work on its fields, so a test steers a popup by setting
// a field and reads back what the popup asked for.
class EnergyAndAdBreakTest : public PopupFixture {
protected:
    void SetUp() override {
        PopupFixture::SetUp();
        // The level-start popup is a recording one here, because these tests care about its place
        // in the queue and not about its contents.
        RegisterRecording(LEVEL_START, PopupLayerKind::Top);
        RegisterPopups();
        PopupServices& services = PopupServices::Get();
        // A refused payment changes nothing, and an amount equal to the balance is accepted: 25 of
        // 25 leaves 0, while 24 is refused. A currency not yet in the map reads as 0.
        services.SpendCurrency = [this](CurrencyItemType type, int amount) {
            if (amount > currency[type]) return false;
            currency[type] -= amount;
            return true;
        };
        services.AddCurrency = [this](CurrencyItemType type, int amount) { currency[type] += amount; };
        // The callback is kept instead of called, so the test decides when the ad ends and can
        // look at the state before that.
        services.ShowInterstitialAd = [this](PopupServices::Action done) {
            ++interstitials;
            pendingAd = std::move(done);
        };
        // Answers within the call itself, so the popup gets its outcome during the tap.
        services.ShowAdForGift = [this](PopupServices::Action complete, PopupServices::Action fail) {
            const PopupServices::Action& outcome = rewardedAdWatched ? complete : fail;
            if (outcome) outcome();
        };
        services.ShowShop = [this](ShopType section, std::function<void(bool)> opened) {
            shopAskedFor = section;
            opened(shopUnlocked);
        };
        top = &PopupLayers::CreateTopLayer(GetScene());
        PopupLayers::CreateNotificationLayer(GetScene());
        Step();
    }
    // The services hold lambdas that capture this fixture, so they are dropped before it goes.
    void TearDown() override {
        PopupServices::Reset();
        PopupFixture::TearDown();
    }
    // The level-start popup, then Play with no energy.
    void OpenEnergyOverLevelStart() {
        TopPopupHandler::Show(LEVEL_START, {});
        Step(ANIM_FRAMES);
        TopPopupHandler::Show(PopupType::NoEnergyPopup, {});
        Step(30);
    }
    Popup* Get(PopupType type) const { return top->GetPopupWithType(type); }
    // The popup found is used without a null check, so the ad break must already be in the top
    // layer.
    std::string CountDown() {
        return top->FindPopup<AdBreakPopup>(PopupType::AdBreakPopup)->FindCountDownText()->GetText();
    }

    TopPopupHandler* top = nullptr;
    std::map<CurrencyItemType, int> currency;
    int interstitials = 0;
    PopupServices::Action pendingAd;
    bool rewardedAdWatched = true;
    bool shopUnlocked = true;
    ShopType shopAskedFor = ShopType::None;
};

// The close button hides the popup without going through the layer, so the layer does not bring up
// the next in its queue. The popup underneath stays queued until a Hide through the layer takes
// its turn.
TEST_F(EnergyAndAdBreakTest, ClosingTheEnergyPopupLeavesTheLevelStartQueuedNotOnScreen) {
    OpenEnergyOverLevelStart();
    ASSERT_TRUE(Visible(Get(PopupType::NoEnergyPopup)));
    ASSERT_TRUE(Tap("TopPopupHandler/NoEnergyPopup/Content/SafeArea/Panel/BtnClose"));
    Step(30);
    EXPECT_FALSE(Visible(Get(PopupType::NoEnergyPopup)));
    EXPECT_FALSE(Visible(Get(LEVEL_START))) << "the level-start popup does not come back at once";
    EXPECT_EQ(top->FindCurrentPopup(), nullptr);
    EXPECT_EQ(top->GetQueuedTypes(), std::vector<PopupType>{LEVEL_START});

    // It comes back the next time a popup of the layer is closed through the layer.
    TopPopupHandler::Show(PopupType::NoEnergyPopup, {});
    Step(30);
    TopPopupHandler::Hide(PopupType::NoEnergyPopup, {});
    Step(40);
    EXPECT_TRUE(Visible(Get(LEVEL_START)));
}

TEST_F(EnergyAndAdBreakTest, AWatchedAdGivesOneEnergyAndClosesAFailedOneChangesNothing) {
    OpenEnergyOverLevelStart();
    rewardedAdWatched = false;
    ASSERT_TRUE(Tap("\"Watch Ad\""));
    Step(30);
    // The failed ad must leave both the balance and the popup as they were, so that the same
    // button can be tapped again below.
    EXPECT_EQ(currency[CurrencyItemType::Energy], 0);
    EXPECT_TRUE(Visible(Get(PopupType::NoEnergyPopup)));

    rewardedAdWatched = true;
    ASSERT_TRUE(Tap("\"Watch Ad\""));
    Step(30);
    EXPECT_EQ(currency[CurrencyItemType::Energy], 1);
    EXPECT_FALSE(Visible(Get(PopupType::NoEnergyPopup)));
    // Like the close button, a successful ad leaves the level-start popup waiting in the queue.
    EXPECT_EQ(top->GetQueuedTypes(), std::vector<PopupType>{LEVEL_START});
}

TEST_F(EnergyAndAdBreakTest, OpeningTheShopLeavesNoPopupOverItUnlessTheShopIsLocked) {
    OpenEnergyOverLevelStart();
    shopUnlocked = false;
    ASSERT_TRUE(Tap("\"Shop\""));
    Step(30);
    // The section is recorded even when the shop refuses, which shows that the popup asks first
    // and closes only on a positive answer.
    EXPECT_EQ(shopAskedFor, ShopType::Energy);
    EXPECT_TRUE(Visible(Get(PopupType::NoEnergyPopup))) << "a locked shop leaves the popup up";

    shopUnlocked = true;
    ASSERT_TRUE(Tap("\"Shop\""));
    Step(30);
    EXPECT_FALSE(top->IsHasPopupShowing());
    // Unlike closing or watching an ad, a successful visit to the shop also empties the queue, so
    // the level-start popup cannot appear over the shop later.
    EXPECT_TRUE(top->GetQueuedTypes().empty());
    EXPECT_FALSE(Visible(Get(LEVEL_START)));
}

TEST_F(EnergyAndAdBreakTest, AdBreakCountsDownFromItsConfigurationAndAsksForTheAdAtTheEnd) {
    int continued = 0;
    TopPopupHandler::Show(PopupType::AdBreakPopup, [&] { ++continued; });
    EXPECT_EQ(CountDown(), "9") << "the countdown has taken its first step";
    EXPECT_EQ(top->FindPopup<AdBreakPopup>(PopupType::AdBreakPopup)->FindGemSkipText()->GetText(), "60");
    std::vector<std::string> seen{CountDown()};
    // The limit of 11 s at 60 frames a second is one second more than the countdown needs, so a
    // break that never asks for its ad ends the loop and fails below. Just changes of the text are
    // recorded, giving ten entries from 9 to 0.
    for (int frame = 0; frame < 60 * 11 && interstitials == 0; ++frame) {
        Step();
        if (CountDown() != seen.back()) seen.push_back(CountDown());
    }
    EXPECT_EQ(seen, (std::vector<std::string>{"9", "8", "7", "6", "5", "4", "3", "2", "1", "0"}));
    EXPECT_EQ(interstitials, 1);
    EXPECT_NEAR(engine::Time::TimeSinceStart(), 10.0, 0.1) << "the ad is asked for 10 s after the show";
    EXPECT_EQ(continued, 0) << "the level's end goes on only once the break has closed";
    // Reports the end of the ad, which is what lets the break close and the level's end go on.
    pendingAd();
    Step(40);
    EXPECT_EQ(continued, 1);
    EXPECT_FALSE(Visible(Get(PopupType::AdBreakPopup)));

    // The break closed itself, so the top layer still holds it as current until the scene
    // flow's clear after the next load; after that the next break opens.
    EXPECT_EQ(top->FindCurrentPopup(), Get(PopupType::AdBreakPopup));
    TopPopupHandler::ClearAllPopup();
    TopPopupHandler::Show(PopupType::AdBreakPopup, {});
    Step(30);
    EXPECT_TRUE(Visible(Get(PopupType::AdBreakPopup)));
    EXPECT_EQ(CountDown(), "9") << "every show starts over";
}

TEST_F(EnergyAndAdBreakTest, ContinueAsksForTheAdAtOnceAndTheCountdownEndOnlyCloses) {
    int continued = 0;
    TopPopupHandler::Show(PopupType::AdBreakPopup, [&] { ++continued; });
    Step(60 * 3);
    ASSERT_TRUE(Tap("\"Watch now\""));
    EXPECT_EQ(interstitials, 1);
    // With the 3 s before the tap this makes 11 s, past the end of the 10 s countdown. The ad has
    // not reported back yet, so the close checked below comes from the countdown alone.
    Step(60 * 8);
    EXPECT_EQ(interstitials, 1) << "asked once";
    EXPECT_FALSE(Visible(Get(PopupType::AdBreakPopup))) << "the countdown's end closed it";
    EXPECT_EQ(continued, 1);
    pendingAd();  // the ad reports back late
    Step(40);
    // The late report finds the break already closed and must not run the continuation a second
    // time.
    EXPECT_EQ(continued, 1);
}

TEST_F(EnergyAndAdBreakTest, SkippingCostsTheGemPriceOrSaysWhatIsMissing) {
    // A price other than the default 60 shows that the popup reads the configuration. The balance
    // of 24 is one gem short of it.
    SaveLoadSystem::DataManager::gameDB.adBreakSettingConfig.AmountGemSkipAd = 25;
    currency[CurrencyItemType::Gem] = 24;
    int continued = 0;
    TopPopupHandler::Show(PopupType::AdBreakPopup, [&] { ++continued; });
    Step(30);
    // A name in quotes finds a button by its text, so this tap also proves that the price is what
    // the button shows.
    ASSERT_TRUE(Tap("\"25\""));
    Step(30);
    // The notice opens on the notification layer, not the top one, so the ad break can stay
    // visible beneath it.
    NotificationPopupHandler* notifications = NotificationPopupHandler::Instance();
    ASSERT_NE(notifications, nullptr);
    const NotificationPopup* notice = notifications->FindPopup<NotificationPopup>(PopupType::NotificationPopup);
    EXPECT_TRUE(Visible(notice));
    EXPECT_EQ(notice->FindContentText()->GetText(), "You dont have enough 25 GEMs");
    EXPECT_EQ(currency[CurrencyItemType::Gem], 24) << "nothing is spent";
    EXPECT_TRUE(Visible(Get(PopupType::AdBreakPopup))) << "the break goes on";
    ASSERT_TRUE(Tap("\"OK\""));
    Step(30);

    currency[CurrencyItemType::Gem] = 25;
    ASSERT_TRUE(Tap("\"25\""));
    Step(30);
    EXPECT_EQ(currency[CurrencyItemType::Gem], 0) << "exactly the price is enough";
    EXPECT_FALSE(Visible(Get(PopupType::AdBreakPopup)));
    EXPECT_EQ(continued, 1);
    // Paying replaces the ad: the break closes and continues without asking for one.
    EXPECT_EQ(interstitials, 0);
}

}  // namespace
}  // namespace kuvo::test
