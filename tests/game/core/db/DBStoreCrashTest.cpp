/*
 * Kills a playing process and checks that its saved records reopen whole and in step with each
 * other. A forked child earns a gem per round, commits, and reports the round through a pipe; the
 * parent kills it after enough reports and reads the database. The stored gems may run ahead of
 * the last report but not fall behind it, and inventory and mission must agree.
 */
#include "game/core/db/DBStore.h"

#include "game/missions/MissionProgressHandler.h"
#include "tests/game/core/db/DBTestSupport.h"
#include "tests/support/TempDir.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

using db_test::StoreFixture;
using engine::PlayerPrefs;
using namespace kuvo;

namespace {

// Progress of the collected-gems counter in the running totals, or 0 while no such counter exists.
int GemsCollected(const MissionDB& mission) {
    for (const ProgressQuestDB& counter : mission.LstTotalProgressDB)
        if (counter.QuestType == QuestType::Collected && counter.CollectionType == CollectionType::Currency &&
            counter.CurrencyType == CurrencyItemType::Gem)
            return counter.Progress;
    return 0;
}

class DBStoreCrashTest : public StoreFixture {};

// A player earns gems round after round, each round changing the inventory and the mission
// record and ending with the frame commit; the process is killed at an arbitrary moment.
TEST_F(DBStoreCrashTest, KilledWhilePlayingReopensWithCommittedWholeRecords) {
    constexpr int ROUNDS_BEFORE_KILL = 40;
    testing_support::TempDir folder;
    const std::string path = folder.File("prefs.db");
    const DBStore::Catalogues catalogues = db_test::ShippedCatalogues().View();

    int fds[2];
    ASSERT_EQ(::pipe(fds), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
        ::close(fds[0]);
        // Leaves the prefs inherited through the fork and works on the file the parent will
        // reopen.
        PlayerPrefs::Close();
        PlayerPrefs::Open(path);
        DBStore store(catalogues);
        store.Initializing();
        PlayerPrefs::Save();
        // Runs until killed. Round 40, for example, saves level 1 with 2 stars.
        for (int round = 1;; ++round) {
            store.INVENTORY().GetCurrency(CurrencyItemType::Gem)->Amount += 1;
            store.INVENTORY().Save();
            MissionProgressHandler::AddCollected(CurrencyItemType::Gem, 1);
            store.MAP_SCROLLING().SaveMapLevel(1 + round % 40, 1 + round % 3, nullptr);
            // A round is reported after its commit succeeded, so a reported number stands for
            // saved data.
            if (PlayerPrefs::Save() && ::write(fds[1], &round, sizeof round) != sizeof round) ::_exit(3);
        }
    }
    ::close(fds[1]);
    // With the parent's write end closed, reading ends once the child is gone.
    int reported = 0;
    int round = 0;
    while (reported < ROUNDS_BEFORE_KILL && ::read(fds[0], &round, sizeof round) == sizeof round) reported = round;
    ::kill(child, SIGKILL);
    int status = 0;
    ::waitpid(child, &status, 0);
    while (::read(fds[0], &round, sizeof round) == sizeof round) reported = round;
    ::close(fds[0]);
    // Shows that the child died by the signal and didn't leave through _exit(3).
    ASSERT_TRUE(WIFSIGNALED(status));
    ASSERT_GE(reported, ROUNDS_BEFORE_KILL);

    errors.clear();
    ASSERT_TRUE(PlayerPrefs::Open(path));
    std::string error;
    // The records are decoded before a store starts up, so start-up can't have rebuilt them first.
    DBStore probe(catalogues);
    InventoryDB inventory;
    MissionDB mission;
    MapScrollingDB map;
    ASSERT_TRUE(probe.TryLoadDataByKey("INVENTORY", inventory, error)) << error;
    ASSERT_TRUE(probe.TryLoadDataByKey("MISSION", mission, error)) << error;
    ASSERT_TRUE(probe.TryLoadDataByKey("MAP_SCROLLING", map, error)) << error;
    // Both records come from the same commit, no older than the last one reported.
    int stored = 0;
    for (const CurrencyItemDB& currency : inventory.CurrencyItemDB.LstItem)
        if (currency.CurrencyType == CurrencyItemType::Gem) stored = currency.Amount;
    // A kill between the commit of round 41 and its report leaves 41 stored and 40 reported.
    EXPECT_GE(stored, reported);
    EXPECT_EQ(GemsCollected(mission), stored);

    auto store = Start(catalogues);
    EXPECT_TRUE(errors.empty()) << errors.front();
    EXPECT_TRUE(store->FREE_INITIALIZED());
    PlayerPrefs::Close();
}

}  // namespace
