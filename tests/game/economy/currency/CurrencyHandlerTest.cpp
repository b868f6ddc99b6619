/*
 * Checks how currency balances change: through grants, spends, and the energy refill that runs
 * both while the game is closed and while it is open. The handler works on the records of the
 * current data store, saves after a change, reports to the mission counters and pushes an event
 * for the currency. Refilling has two halves that share a stored wait and a time stamp: the
 * catch-up turns the gap since the stamp into points, then a countdown steps once per second below
 * five. A test sets the balance first and creates the handler after, because its start-up on the
 * first frame already reads both.
 */
#include "game/economy/currency/CurrencyHandler.h"
#include "game/economy/currency/EconomyRegistration.h"
#include "tests/game/economy/EconomyFixture.h"
#include "tests/support/ExpectLog.h"

#include <limits>

namespace economy_test {
namespace {

using testing_support::ExpectLog;

class CurrencyHandlerTest : public EconomyFixture {
protected:
    // A handler whose start-up has not run yet (it runs on the first frame).
    CurrencyHandler& Handler() { return handler != nullptr ? *handler : *(handler = &scene->Add<CurrencyHandler>()); }
    // Owned by the scene and created at the first call of Handler(), so a test can prepare the
    // store before the handler exists.
    CurrencyHandler* handler = nullptr;
};

struct OfflineRow {
    const char* name;
    int energy;
    float secondsToNext;
    int64_t secondsAgo;  // since the last refill step; negative: the clock was set back
    int expectedEnergy;
    float expectedSecondsToNext;
};

// The gap is split into whole steps of 300 s and a rest. 1000 s are 3 steps and 100 s: 3 points
// lift 3 to 6, capped at 5, and the wait of 120 shrinks to 20. When the rest uses up the wait, one
// more point is added and a full 300 begins; the 10 s left over in the second row are dropped. A
// gap of -1000 s takes no points, and its rest of -100 lengthens the wait from 50 to 150, with 300
// as the limit.
TEST_F(CurrencyHandlerTest, OfflineCatchUpTurnsTheGapIntoPointsAndAShorterWait) {
    const OfflineRow rows[] = {
        {"several points at once, capped at five", 3, 120.0f, 1000, 5, 20.0f},
        {"the wait runs out: one point, a fresh wait", 2, 10.0f, 20, 3, 300.0f},
        {"exactly one step", 1, 300.0f, 300, 2, 300.0f},
        {"clock set back a little: the wait grows", 2, 50.0f, -100, 2, 150.0f},
        {"clock set back past whole steps: no energy lost", 2, 50.0f, -1000, 2, 150.0f},
        {"clock set back never makes a wait longer than a step", 2, 250.0f, -100, 2, 300.0f},
        {"no time passed", 4, 42.0f, 0, 4, 42.0f},
    };
    for (const OfflineRow& row : rows) {
        // SetEnergy also clears the counts of writes and pushes, so each row starts from zero. A
        // negative secondsAgo puts the stamp ahead of the clock.
        SetEnergy(row.energy, row.secondsToNext, now - row.secondsAgo * SECOND);
        // Called directly and without stepping a frame, so the handler's own start-up can't catch
        // up first.
        Handler().CheckEnergyOffline();
        const CurrencyItemDB& energy = Currency(CurrencyItemType::Energy);
        EXPECT_EQ(energy.Amount, row.expectedEnergy) << row.name;
        EXPECT_FLOAT_EQ(energy.ElapsedRecoveryTime, row.expectedSecondsToNext) << row.name;
        EXPECT_EQ(energy.LastRecoveryTick, now) << row.name;
        EXPECT_EQ(writes["INVENTORY"], 1) << row.name;
        EXPECT_TRUE(pushes.empty()) << row.name << ": the chips read the balance when they start";
    }
}

TEST_F(CurrencyHandlerTest, AMissingRefillStampGivesAFullRefillWithoutOverflow) {
    SetEnergy(0, 0.0f, 0);  // an entry made by a lookup: never stepped
    Handler().CheckEnergyOffline();
    EXPECT_EQ(Currency(CurrencyItemType::Energy).Amount, 5);
    EXPECT_EQ(Currency(CurrencyItemType::Energy).LastRecoveryTick, now);

    // A stamp of 0 makes the gap about 213 million steps, which added to this balance would
    // overflow an int. The check against the maximum has to come before the sum.
    SetEnergy(std::numeric_limits<int>::max() - 10, 1.0f, 0);
    Handler().CheckEnergyOffline();
    EXPECT_EQ(Currency(CurrencyItemType::Energy).Amount, std::numeric_limits<int>::max() - 10)
        << "above the maximum: untouched";

    // The current ticks minus this stamp don't fit in 64 bits, so a plain subtraction would
    // overflow; the result must still be a full refill.
    SetEnergy(1, 100.0f, std::numeric_limits<int64_t>::min());  // a stamp no calendar holds
    Handler().CheckEnergyOffline();
    EXPECT_EQ(Currency(CurrencyItemType::Energy).Amount, 5);
}

TEST_F(CurrencyHandlerTest, AtOrAboveTheMaximumTheCatchUpChangesAndSavesNothing) {
    for (int energy : {5, 8}) {
        SetEnergy(energy, 120.0f, now - 3 * 86400 * SECOND);
        Handler().CheckEnergyOffline();
        EXPECT_EQ(Currency(CurrencyItemType::Energy).Amount, energy);
        // The old stamp stays as well: a full balance leaves the whole record alone, not just the
        // amount.
        EXPECT_EQ(Currency(CurrencyItemType::Energy).LastRecoveryTick, now - 3 * 86400 * SECOND);
        EXPECT_EQ(writes["INVENTORY"], 0);
    }
}

TEST_F(CurrencyHandlerTest, AHandlerMadeBeforeTheStoreWaitsThenCatchesUpAndCounts) {
    SetEnergy(2, 10.0f, now - 20 * SECOND);
    // The record is still reachable through the fixture's own store; just the current one, which
    // the handler looks up, is gone.
    DBStore::SetCurrent(nullptr);
    Handler();
    scene->StepFrames(3);
    EXPECT_FALSE(Handler().IsCountdownRunning());

    DBStore::SetCurrent(store.get());
    // One frame does both jobs in order: the 20 s gap uses up the wait of 10 s and gives a point,
    // then the countdown starts because 3 is below five.
    scene->StepFrames(1);
    EXPECT_EQ(Currency(CurrencyItemType::Energy).Amount, 3) << "the offline gap is caught up once the store is there";
    EXPECT_FLOAT_EQ(Currency(CurrencyItemType::Energy).ElapsedRecoveryTime, 300.0f);
    EXPECT_TRUE(Handler().IsCountdownRunning()) << "below five the online countdown runs";
}

TEST_F(CurrencyHandlerTest, OnlineCountdownStepsOncePerSecondAndStopsAtFive) {
    SetEnergy(3, 2.0f, now);
    Handler();
    scene->StepFrames(1);  // start-up: nothing to catch up, the countdown starts
    writes.clear();
    const int before = Progress(QuestType::Collected, CurrencyItemType::Energy);

    StepSeconds(1.0f);
    EXPECT_FLOAT_EQ(Currency(CurrencyItemType::Energy).ElapsedRecoveryTime, 1.0f);
    EXPECT_EQ(writes["INVENTORY"], 1) << "every step is saved, so the countdown survives a restart";
    EXPECT_EQ(pushes[EventId::CurrencyEnergy], 0);

    // Stepping frames doesn't move the UTC clock in this fixture. Moving it by hand shows that the
    // stamp comes from the clock and not from counted steps.
    now += 5 * SECOND;
    StepSeconds(1.0f);
    const CurrencyItemDB& energy = Currency(CurrencyItemType::Energy);
    EXPECT_EQ(energy.Amount, 4);
    EXPECT_FLOAT_EQ(energy.ElapsedRecoveryTime, 300.0f);
    EXPECT_EQ(energy.LastRecoveryTick, now) << "each step stamps the clock for the next offline catch-up";
    EXPECT_EQ(pushes[EventId::CurrencyEnergy], 1);
    // The refill pushes its event but bypasses the mission report that AddCurrency makes, so
    // waiting doesn't advance a collecting mission.
    EXPECT_EQ(Progress(QuestType::Collected, CurrencyItemType::Energy), before) << "refilled energy is not collected";
    EXPECT_EQ(StoredAmount(CurrencyItemType::Energy), 4);

    // Shortens the wait on the live record, which the countdown reads at its next step, instead of
    // playing 300 s.
    Currency(CurrencyItemType::Energy).ElapsedRecoveryTime = 1.0f;
    StepSeconds(1.0f);
    EXPECT_EQ(Currency(CurrencyItemType::Energy).Amount, 5);
    EXPECT_FALSE(Handler().IsCountdownRunning());
    writes.clear();
    StepSeconds(3.0f);
    EXPECT_EQ(writes["INVENTORY"], 0) << "at five nothing is written any more";
}

TEST_F(CurrencyHandlerTest, SpendingFromFullStartsTheCountdownFromTheStoredWait) {
    SetEnergy(5, 3.0f, now);
    Handler();
    scene->StepFrames(1);
    EXPECT_FALSE(Handler().IsCountdownRunning());

    ASSERT_TRUE(CurrencyHandler::SpendCurrency(CurrencyItemType::Energy, 1));
    // True without a frame in between: the spend itself starts the countdown.
    EXPECT_TRUE(Handler().IsCountdownRunning());
    StepSeconds(2.0f);
    EXPECT_EQ(Currency(CurrencyItemType::Energy).Amount, 4);
    StepSeconds(1.0f);
    EXPECT_EQ(Currency(CurrencyItemType::Energy).Amount, 5) << "the first point comes after the stored 3 s, not 300";
}

TEST_F(CurrencyHandlerTest, AGrantPastFiveIsKeptAndStopsTheCountdown) {
    SetEnergy(4, 200.0f, now);
    Handler();
    scene->StepFrames(1);
    ASSERT_TRUE(Handler().IsCountdownRunning());

    // The limit of five binds the refill, not grants: 4 and 3 make 7, and the later catch-up
    // doesn't trim it.
    CurrencyHandler::AddCurrency(CurrencyItemType::Energy, 3);
    EXPECT_EQ(CurrencyHandler::TotalEnergy(), 7);
    EXPECT_FALSE(Handler().IsCountdownRunning());
    Handler().CheckEnergyOffline();
    EXPECT_EQ(CurrencyHandler::TotalEnergy(), 7);
}

struct CurrencyRow {
    CurrencyItemType type;
    // Empty when no push is expected. The fixture listens to the token's id too, so a push there
    // would be noticed.
    std::optional<EventId> event;
};

TEST_F(CurrencyHandlerTest, AddAndSpendSaveReportToMissionsAndPushTheirEvent) {
    const CurrencyRow rows[] = {{CurrencyItemType::Star, EventId::CurrencyStar},
                                {CurrencyItemType::Energy, EventId::CurrencyEnergy},
                                {CurrencyItemType::Gem, EventId::CurrencyGem},
                                {CurrencyItemType::Token, std::nullopt}};
    for (const CurrencyRow& row : rows) {
        const std::string name(EnumName(row.type));
        Currency(row.type).Amount = 20;
        writes.clear();
        pushes.clear();

        CurrencyHandler::AddCurrency(row.type, 10);
        EXPECT_EQ(Currency(row.type).Amount, 30) << name;
        EXPECT_EQ(writes["INVENTORY"], 1) << name;
        EXPECT_EQ(Progress(QuestType::Collected, row.type), 10) << name;
        EXPECT_EQ(StoredAmount(row.type), 30) << name << " is saved";

        EXPECT_TRUE(CurrencyHandler::SpendCurrency(row.type, 12)) << name;
        EXPECT_EQ(Currency(row.type).Amount, 18) << name;
        // Two writes after one grant and one spend also show that reading the balance back with a
        // second store doesn't save the inventory.
        EXPECT_EQ(writes["INVENTORY"], 2) << name;
        EXPECT_EQ(Progress(QuestType::Used, row.type), 12) << name;

        const int pushed = row.event ? pushes[*row.event] : 0;
        EXPECT_EQ(pushed, row.event ? 2 : 0) << name;
        int total = 0;
        for (const auto& [id, count] : pushes) total += count;
        EXPECT_EQ(total, pushed) << name << " pushes only its own id";

        // The balance is 20 + 10 - 12 = 18, so 19 is the smallest amount that must be refused.
        EXPECT_FALSE(CurrencyHandler::SpendCurrency(row.type, 19)) << name << ": more than owned";
        EXPECT_EQ(Currency(row.type).Amount, 18) << name;
        EXPECT_EQ(writes["INVENTORY"], 2) << name << ": a refused spend saves nothing";
        EXPECT_EQ(Progress(QuestType::Used, row.type), 12) << name;
        EXPECT_EQ(row.event ? pushes[*row.event] : 0, pushed) << name;
    }
}

TEST_F(CurrencyHandlerTest, BalancesSaturateInsteadOfWrappingRound) {
    Currency(CurrencyItemType::Gem).Amount = std::numeric_limits<int>::max() - 5;
    CurrencyHandler::AddCurrency(CurrencyItemType::Gem, 100);
    EXPECT_EQ(CurrencyHandler::TotalGem(), std::numeric_limits<int>::max());
    // Spending exactly the whole balance is allowed, even at the largest int.
    EXPECT_TRUE(CurrencyHandler::SpendCurrency(CurrencyItemType::Gem, std::numeric_limits<int>::max()));
    EXPECT_EQ(CurrencyHandler::TotalGem(), 0);
}

TEST_F(CurrencyHandlerTest, TemporaryGrantsRememberTheLastAmountAndComeThroughTheDataFacade) {
    // Connects the facade to the handler; the fixture's TearDown disconnects it and zeroes the
    // remembered amounts, which are static and would leak into other tests.
    RegisterEconomy();
    DBMapping::AddCurrencyReward(CurrencyItemType::Star, 3);
    DBMapping::AddCurrencyReward(CurrencyItemType::Star, 2);
    EXPECT_EQ(CurrencyHandler::TempStarReceived, 2) << "assigned, not added";
    EXPECT_EQ(CurrencyHandler::TotalStar(), 5);
    EXPECT_EQ(Progress(QuestType::Collected, CurrencyItemType::Star), 5)
        << "the facade's grants count for missions now";

    CurrencyHandler::AddTempCurrency(CurrencyItemType::Gem, 7);
    CurrencyHandler::AddTempCurrency(CurrencyItemType::Energy, 1);
    // A token grant reaches the balance, but there is no remembered amount for it.
    CurrencyHandler::AddTempCurrency(CurrencyItemType::Token, 9);
    EXPECT_EQ(CurrencyHandler::TempGemReceived, 7);
    EXPECT_EQ(CurrencyHandler::TempEnergyReceived, 1);
    EXPECT_EQ(Currency(CurrencyItemType::Token).Amount, 9);
}

TEST_F(CurrencyHandlerTest, WithoutADataStoreNothingChangesAndSpendingFails) {
    DBStore::SetCurrent(nullptr);
    ExpectLog expect(engine::LogLevel::Error, "Can't find DBController");
    CurrencyHandler::AddCurrency(CurrencyItemType::Gem, 5);
    // Even a spend of 0 fails, so false can mean that there is no store as well as too small a
    // balance.
    EXPECT_FALSE(CurrencyHandler::SpendCurrency(CurrencyItemType::Gem, 0));
    EXPECT_TRUE(pushes.empty());
}

}  // namespace
}  // namespace economy_test
