/*
 * Tests the validation of the data store's catalogues. Shipped and small catalogues must give no
 * problems, a damaged small set must give one problem per edit, and an unreadable folder must
 * leave empty catalogues that explain themselves. The last test reaches the same check through
 * ContentValidator.
 */
#include "game/core/db/DataStoreCatalogues.h"
#include "game/core/content/ContentValidator.h"

#include "tests/game/core/db/DBTestSupport.h"

#include <gtest/gtest.h>
#include "SourcePaths.h"

using namespace kuvo;

namespace {

// Looks for part of a message, so tests don't depend on its full wording.
bool Mentions(const std::vector<std::string>& problems, std::string_view part) {
    for (const std::string& p : problems)
        if (p.find(part) != std::string::npos) return true;
    return false;
}

TEST(CatalogueValidation, ShippedAndSmallCataloguesAreSound) {
    EXPECT_TRUE(db_test::ShippedCatalogues().problems.empty()) << db_test::ShippedCatalogues().problems.front();
    EXPECT_TRUE(ValidateDataStoreCatalogues(*db_test::MakeCatalogues()).empty());
}

TEST(CatalogueValidation, GapsTheRecordsCantLiveWithAreReported) {
    auto c = db_test::MakeCatalogues();
    auto& lists = c->inventoryDataSO.LstInventory;
    lists[0].LstItem.pop_back();                                          // no Energy
    lists[1].LstItem.push_back(std::make_unique<BoosterItemDataSO>());
    lists[1].LstItem.back()->ItemID = 1;                                  // the Speeberry's id again
    // The cast relies on index 5 being the chest list, which holds until the erase below moves the
    // later lists down by one.
    auto& chest = static_cast<ChestItemDataSO&>(*lists[5].LstItem[0]);
    // With every weight at zero there is nothing left to roll.
    for (RewardChestData& reward : chest.LstRewardChest) reward.Weight = 0.0f;
    lists.erase(lists.begin() + 3);                                       // no EventItem list
    c->missionDataSO.LstMission.push_back(MissionTypeDataSO{MissionType::Main, {}});
    c->mapScrollingDataSO.LstMapData.push_back(MapDataSO{3, "", {}});

    const std::vector<std::string> problems = ValidateDataStoreCatalogues(*c);
    EXPECT_TRUE(Mentions(problems, "no Energy currency"));
    EXPECT_TRUE(Mentions(problems, "BoosterItem repeats ItemID 1"));
    EXPECT_TRUE(Mentions(problems, "chest Common chest can't roll"));
    EXPECT_TRUE(Mentions(problems, "needs exactly one EventItem list, has 0"));
    EXPECT_TRUE(Mentions(problems, "Main is listed twice"));
    EXPECT_TRUE(Mentions(problems, "page 3 has no level"));
    // Six edits, six problems: none of them may set off a second report.
    EXPECT_EQ(problems.size(), 6u);
}

TEST(CatalogueValidation, UnreadableFilesLeaveEmptyCataloguesAndSayWhy) {
    DataStoreCatalogues c;
    // Loading into an unreadable folder returns normally; the reasons are collected in problems.
    LoadDataStoreCatalogues("/nonexistent-content-folder", c);
    EXPECT_TRUE(c.inventoryDataSO.LstInventory.empty());
    EXPECT_TRUE(Mentions(c.problems, "items.json: file can't be opened"));
    // The content checks ran on the empty catalogues too, after the files failed to open.
    EXPECT_TRUE(Mentions(c.problems, "no Vorla character"));
}

}  // namespace

namespace {

TEST(CatalogueValidation, ContentValidatorRunsTheDataStoreCheckOnTheShippedContent) {
    ContentValidator validator;
    AddDataStoreChecks(validator);
    ASSERT_TRUE(validator.HasCheck("data store"));
    const std::vector<ContentProblem> problems = validator.Run(GAME_CONTENT_DIR);
    EXPECT_TRUE(problems.empty()) << problems.front().Message;
    // The folder is given per run, so the same validator can be used on both.
    const std::vector<ContentProblem> missing = validator.Run("/nonexistent-content-folder");
    EXPECT_FALSE(missing.empty());
}

}  // namespace
