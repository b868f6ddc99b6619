/*
 * Follows a period of unlimited energy from purchase to end. A purchase reaches the manager, which
 * starts or extends a timer, saves the end as local date text and broadcasts start, time left and
 * stop. The timer runs on game time while the saved end belongs to the wall clock, so the tests
 * move both together unless they want them apart. On a restart the remaining time is worked out
 * from the saved end. The period doesn't change the energy balance; a level start has to ask for
 * it before trying to spend.
 */
#include "engine/core/Event.h"
#include "engine/core/Time.h"
#include "engine/driver/StateDump.h"
#include "game/core/events/MessageKeys.h"
#include "game/core/save/DataName.h"
#include "game/core/save/SaveLoadManager.h"
#include "game/core/utility/TimeUtils.h"
#include "game/economy/currency/EconomyRegistration.h"
#include "game/economy/currency/GameFeatureManager.h"
#include "tests/game/economy/EconomyFixture.h"

#include <cmath>

namespace economy_test {
namespace {

// The seconds carried by each broadcast, kept in a list per message, so a test can check both how
// often it came and with what value.
struct Heard {
    std::vector<float> started, updated, stopped;
};

class GameFeatureManagerTest : public EconomyFixture {
protected:
    // The base comes first because it sets up the clock and the store. The listeners are added
    // before a test creates a manager, so the first start message isn't missed.
    void SetUp() override {
        EconomyFixture::SetUp();
        listeners.push_back(engine::Messenger::AddListener(MessageKeys::ON_ENERGY_TIMER_START,
                                                           [this](float t) { heard.started.push_back(t); }));
        listeners.push_back(engine::Messenger::AddListener(MessageKeys::ON_UPDATE_ENERGY_TIMER_COUNT_DOWN,
                                                           [this](float t) { heard.updated.push_back(t); }));
        listeners.push_back(engine::Messenger::AddListener(MessageKeys::ON_ENERGY_TIMER_STOP,
                                                           [this](float t) { heard.stopped.push_back(t); }));
    }
    void TearDown() override {
        // The purchase source may hold a reference to an event local to the test body, which is
        // already gone here, so it is dropped before the scene is taken down.
        GameFeatureManager::SetPurchaseEvents({});
        listeners.clear();
        // The time scale is global; left at zero by the pause test, it would stop the timers of
        // later tests.
        engine::Time::SetTimeScale(1.0f);
        EconomyFixture::TearDown();
    }

    static PurchasedProduct EnergyPass(float seconds) {
        PurchasedProduct product;
        product.CurrencyType = CurrencyItemType::Energy;
        product.IsTimeLimit = true;
        product.TimeLimit = seconds;
        return product;
    }
    // The stored end, in whole seconds from now (the local clock reads as UTC here).
    int StoredSecondsLeft() const {
        return TimeUtils::ToSecondsFromNow(SaveLoadSystem::DataManager::gameDB.GetInfiniteEnergyTimer());
    }
    // Needs a manager whose timer has already been created, as both pointers are used unchecked.
    float TimeLeft() const { return GameFeatureManager::Instance()->FindEnergyTimer()->TimeLeft(); }
    // Game time and the wall clock move together, as they do in a real run.
    void Play(float seconds) {
        // Adding a half rounds to the nearest frame, so float error doesn't lose one: 88.9 s are
        // 5334 frames.
        for (int i = 0; i < static_cast<int>(seconds * 60.0f + 0.5f); ++i) {
            // The division drops a fraction: 60 frames move the clock 9,999,960 of 10,000,000
            // ticks, 4 microseconds short per second. That is one reason why stored whole seconds
            // are compared with a tolerance after playing.
            now += SECOND / 60;
            scene->StepFrames(1);
        }
    }

    Heard heard;
    std::vector<engine::Subscription> listeners;
};

TEST_F(GameFeatureManagerTest, APurchaseStartsAPeriodThatIsBroadcastEverySecondAndEndsOnTime) {
    GameFeatureManager& manager = GameFeatureManager::CreateIn(scene->GetScene());
    const PurchasedProduct pass = EnergyPass(90.0f);
    manager.OnPurchaseCompleted(&pass);

    EXPECT_TRUE(GameFeatureManager::IsEnergyTimerRunning());
    EXPECT_EQ(heard.started, std::vector<float>{90.0f});
    ASSERT_EQ(heard.updated.size(), 1u) << "the time left is told at once";
    EXPECT_FLOAT_EQ(heard.updated[0], 90.0f);
    EXPECT_EQ(StoredSecondsLeft(), 90);
    // Reads the saved copy back, as comparing the record in memory with itself would prove nothing
    // about saving.
    const auto stored =
        SaveLoadSystem::SaveLoadManager::GetData<SaveLoadSystem::GameDB>(SaveLoadSystem::DataName::GAME_DB);
    EXPECT_EQ(stored.InfiniteTimerDate, SaveLoadSystem::DataManager::gameDB.InfiniteTimerDate) << "the end is saved";

    Play(1.0f);
    ASSERT_EQ(heard.updated.size(), 2u);
    EXPECT_NEAR(heard.updated[1], 89.0f, 0.05f);

    // 89.9 s played of 90, so the period must still run; the next 0.2 s take it past the end.
    Play(88.9f);
    EXPECT_TRUE(GameFeatureManager::IsEnergyTimerRunning());
    EXPECT_TRUE(heard.stopped.empty());
    Play(0.2f);
    EXPECT_FALSE(GameFeatureManager::IsEnergyTimerRunning());
    EXPECT_EQ(heard.stopped, std::vector<float>{90.0f}) << "the stop carries the seconds granted";
    // One message at once and one for each second after it; whether the last second is still told
    // when the period ends is left open, hence 90 or 91.
    EXPECT_GE(heard.updated.size(), 90u);
    EXPECT_LE(heard.updated.size(), 91u);
    EXPECT_EQ(SaveLoadSystem::DataManager::gameDB.InfiniteTimerDate, std::string()) << "the end is cleared";
    const size_t told = heard.updated.size();
    Play(2.0f);
    EXPECT_EQ(heard.updated.size(), told) << "nothing is told once it has ended";
}

TEST_F(GameFeatureManagerTest, ASecondPurchaseExtendsTheRunningPeriodAndItsStoredEnd) {
    GameFeatureManager& manager = GameFeatureManager::CreateIn(scene->GetScene());
    const PurchasedProduct first = EnergyPass(100.0f);
    manager.OnPurchaseCompleted(&first);
    Play(10.0f);
    const PurchasedProduct second = EnergyPass(1800.0f);
    manager.OnPurchaseCompleted(&second);

    // 100 s less the 10 played, plus 1800, is 1890: the extension adds to what is left and doesn't
    // replace it.
    EXPECT_NEAR(TimeLeft(), 1890.0f, 0.1f);
    EXPECT_NEAR(StoredSecondsLeft(), 1890, 1) << "the stored end moved 1800 s later";
    EXPECT_EQ(heard.started.size(), 1u) << "an extension is not a new start";
}

TEST_F(GameFeatureManagerTest, OnlyEnergyTimeLimitsAndPackageTimeLinesGrantUnlimitedEnergy) {
    GameFeatureManager& manager = GameFeatureManager::CreateIn(scene->GetScene());
    PurchasedProduct normalEnergy = EnergyPass(600.0f);
    normalEnergy.IsTimeLimit = false;
    PurchasedProduct gemsWithTime = EnergyPass(600.0f);
    gemsWithTime.CurrencyType = CurrencyItemType::Gem;
    PurchasedProduct linesOfNoPackage;
    linesOfNoPackage.TimeEnergyAmounts = {600};
    // The cast gives the null the same pointer type as the other entries; a bare nullptr would
    // leave the list without a common element type. The manager has to ignore null like the other
    // three products.
    for (const PurchasedProduct* product :
         {&normalEnergy, &gemsWithTime, &linesOfNoPackage, static_cast<PurchasedProduct*>(nullptr)})
        manager.OnPurchaseCompleted(product);
    EXPECT_FALSE(GameFeatureManager::IsEnergyTimerRunning());
    EXPECT_FALSE(SaveLoadSystem::DataManager::gameDB.HasInfiniteEnergyTimer());

    PurchasedProduct package;
    package.IsPackage = true;
    package.TimeEnergyAmounts = {3600, 1800};
    // The lines are granted one after the other: 3600 starts the period and 1800 extends it, so
    // the total is 5400 while the start message tells 3600.
    manager.OnPurchaseCompleted(&package);
    EXPECT_NEAR(TimeLeft(), 5400.0f, 0.01f);
    EXPECT_EQ(StoredSecondsLeft(), 5400);
    EXPECT_EQ(heard.started, std::vector<float>{3600.0f});
}

TEST_F(GameFeatureManagerTest, ANewPeriodAfterAnEndedOneLastsExactlyWhatItWasGranted) {
    GameFeatureManager& manager = GameFeatureManager::CreateIn(scene->GetScene());
    manager.AddEnergyTimerFearure(2.0f);
    // Plays half a second beyond the end. Neither that overshoot nor the 2 s granted earlier may
    // show up in the next period.
    Play(2.5f);
    ASSERT_FALSE(GameFeatureManager::IsEnergyTimerRunning());
    heard = {};

    PurchasedProduct package;
    package.IsPackage = true;
    package.TimeEnergyAmounts = {3600};
    manager.OnPurchaseCompleted(&package);
    // Exact, because the timer holds the grant itself; the stored end below passes through text in
    // whole seconds.
    EXPECT_FLOAT_EQ(TimeLeft(), 3600.0f);
    EXPECT_EQ(heard.started, std::vector<float>{3600.0f});
    EXPECT_NEAR(StoredSecondsLeft(), 3600, 1) << "the stored end keeps whole seconds";
}

TEST_F(GameFeatureManagerTest, ARestartRestoresTheRemainingWholeSeconds) {
    // From 10:00:00 the end falls at 10:01:30.7 and is stored as 10:01:30, so the restored period
    // is 90 s and the fraction is lost.
    SaveLoadSystem::DataManager::gameDB.SaveInfiniteEnergyTimer(90.7f);
    ASSERT_EQ(GameFeatureManager::Instance(), nullptr);

    GameFeatureManager::InitializedGameFeatures();
    ASSERT_NE(GameFeatureManager::Instance(), nullptr) << "made on first use";
    EXPECT_TRUE(GameFeatureManager::IsEnergyTimerRunning());
    EXPECT_EQ(heard.started, std::vector<float>{90.0f});
    ASSERT_FALSE(heard.updated.empty());
    EXPECT_FLOAT_EQ(heard.updated[0], 90.0f);
}

TEST_F(GameFeatureManagerTest, NoPeriodIsRestoredFromAnEmptyUnreadableOrPastEnd) {
    // The clock stands at 10:00:00 on that day, so the last entry ended a minute ago.
    for (const char* end : {"", "not a date", "2026-03-02 09:59:00"}) {
        SaveLoadSystem::DataManager::gameDB.InfiniteTimerDate = std::string(end);
        GameFeatureManager::InitializedGameFeatures();
        EXPECT_FALSE(GameFeatureManager::IsEnergyTimerRunning()) << end;
    }
    // Half a second is cut to the current second, which leaves 0 s and nothing to restore.
    SaveLoadSystem::DataManager::gameDB.SaveInfiniteEnergyTimer(0.5f);
    GameFeatureManager::InitializedGameFeatures();
    EXPECT_FALSE(GameFeatureManager::IsEnergyTimerRunning()) << "less than a whole second left";
}

TEST_F(GameFeatureManagerTest, ThePeriodStandsStillWhileTheGameIsPaused) {
    GameFeatureManager::CreateIn(scene->GetScene()).AddEnergyTimerFearure(60.0f);
    Play(1.0f);
    const float left = TimeLeft();
    engine::Time::SetTimeScale(0.0f);
    // Play still moves the wall clock by 5 s, so an unchanged time left shows that the timer
    // counts scaled game time. The stored end doesn't shift with the pause.
    Play(5.0f);
    EXPECT_FLOAT_EQ(TimeLeft(), left);
}

TEST_F(GameFeatureManagerTest, PurchasesAreHeardOnlyWhileTheManagerIsEnabled) {
    engine::Event<const PurchasedProduct&> completed;
    // The source is set before the manager is created, so it is there when the manager first
    // subscribes. It returns the subscription, whose lifetime decides how long purchases are
    // heard.
    GameFeatureManager::SetPurchaseEvents([&completed](GameFeatureManager::PurchaseListener listener) {
        return completed.AddListener(std::move(listener));
    });
    GameFeatureManager& manager = GameFeatureManager::CreateIn(scene->GetScene());

    // The purchase made while disabled isn't kept for later: after enabling, a new one is needed
    // to start a period.
    manager.SetEnabled(false);
    completed.Invoke(EnergyPass(60.0f));
    EXPECT_FALSE(GameFeatureManager::IsEnergyTimerRunning());

    manager.SetEnabled(true);
    completed.Invoke(EnergyPass(60.0f));
    EXPECT_TRUE(GameFeatureManager::IsEnergyTimerRunning());
}

TEST_F(GameFeatureManagerTest, DuringAPeriodALevelStartsAtZeroEnergyWithoutSpending) {
    Currency(CurrencyItemType::Energy).Amount = 0;
    GameFeatureManager::CreateIn(scene->GetScene()).AddEnergyTimerFearure(600.0f);
    // The level start's own rule: the period lets it through before any spend is tried.
    const bool canStart =
        GameFeatureManager::IsEnergyTimerRunning() || CurrencyHandler::SpendCurrency(CurrencyItemType::Energy, 1);
    EXPECT_TRUE(canStart);
    EXPECT_EQ(CurrencyHandler::TotalEnergy(), 0);
    // Spending doesn't know about the period, so the order of the two checks above is what lets
    // the level start.
    EXPECT_FALSE(CurrencyHandler::SpendCurrency(CurrencyItemType::Energy, 1)) << "without the period it could not";
}

TEST_F(GameFeatureManagerTest, TheStateDumpShowsTheEnergyAndThePeriod) {
    RegisterEconomy();
    SetEnergy(3, 120.0f, now);
    GameFeatureManager& manager = GameFeatureManager::CreateIn(scene->GetScene());
    const PurchasedProduct pass = EnergyPass(600.0f);
    manager.OnPurchaseCompleted(&pass);
    Play(1.0f);

    const engine::StateDump::Json dump = engine::StateDump::Build();
    const engine::StateDump::Json& energy = dump["currencies"]["energy"];
    EXPECT_EQ(energy["amount"], 3);
    // Still 120 after a played second: the manager moves its own timer, and without a handler
    // neither the wait nor the refill stamp changes.
    EXPECT_EQ(energy["secondsToNext"], 120.0f);
    EXPECT_EQ(energy["refillStampUtc"], "2026-03-02T10:00:00Z");
    EXPECT_EQ(energy["refilling"], false) << "no currency handler runs here";
    EXPECT_EQ(dump["unlimitedEnergy"]["running"], true);
    // 600 s after 10:00:00. It is the fixed end, so it stays put while secondsLeft falls to 599.
    EXPECT_EQ(dump["unlimitedEnergy"]["endTime"], "2026-03-02 10:10:00");
    EXPECT_NEAR(dump["unlimitedEnergy"]["secondsLeft"].get<float>(), 599.0f, 0.05f);
}

}  // namespace
}  // namespace economy_test
