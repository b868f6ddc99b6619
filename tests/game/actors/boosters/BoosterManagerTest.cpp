// The booster lists: the stock mirrors the inventory, the loadout is chosen, saved and refilled,
// a use is spent everywhere it is counted, the debug stock stays out of the record, and the
// settings content keeps a broken booster from being offered.
#include "game/actors/boosters/BoosterManager.h"

#include "SourcePaths.h"
#include "engine/core/Clock.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/core/DBMapping.h"
#include "game/core/analytics/AnalyticManager.h"
#include "game/core/db/DBStore.h"
#include "game/core/db/DataStoreCatalogues.h"
#include "game/core/records/InventoryDB.h"
#include "game/core/save/DataManager.h"
#include "game/core/save/DataName.h"
#include "tests/support/ExpectLog.h"
#include "tests/support/TempDir.h"
#include "tests/support/TestScene.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>

namespace kuvo::BoosterSystem {
namespace {

using SaveLoadSystem::BoosterDB;
using SaveLoadSystem::DataManager;

const DataStoreCatalogues& Catalogues() {
    // Read once for the whole run; each test still builds its own store from it.
    static const DataStoreCatalogues loaded = [] {
        DataStoreCatalogues c;
        LoadDataStoreCatalogues(GAME_CONTENT_DIR, c);
        return c;
    }();
    return loaded;
}

// Each test gets a new store and cleared static state. The reset is done on both sides of a test,
// so the order in which tests run does not matter and nothing is left for other test classes in
// the same program.
class BoosterManagerTest : public ::testing::Test {
protected:
    void SetUp() override {
        DataManager::ResetHolders();
        BoosterDB::SetDebugBoosterSource(nullptr);
        BoosterManager::ResetState();
        store = std::make_unique<DBStore>(Catalogues().View());
        store->Initializing();
        DBStore::SetCurrent(store.get());
    }
    void TearDown() override {
        BoosterManager::ResetState();
        // The manager is reset first, then the current store is let go, while the store object
        // itself lives until the fixture is destroyed.
        DBStore::SetCurrent(nullptr);
        BoosterDB::SetDebugBoosterSource(nullptr);
        DataManager::ResetHolders();
    }

    int Owned(BoosterItemType t) {
        return store->INVENTORY().GetItemInDB<BoosterItemDB>(InventoryType::BoosterItem, CurrencyItemType::None, t)->Amount;
    }
    static int AmountIn(const std::vector<BoosterData>& list, BoosterItemType t) {
        for (const BoosterData& b : list)
            if (b.boosterType == t) return b.Amount;
        // A kind with no entry gives -1, so an expected 0 also proves that the entry is still in
        // the list.
        return -1;
    }
    // Sets what the inventory owns of each kind.
    void Own(std::initializer_list<std::pair<BoosterItemType, int>> amounts) {
        // Grants or takes the difference to the wanted amount: owning 3 and asking for 1 adds -2.
        // A kind that is not named keeps what it has.
        for (auto [type, amount] : amounts) DBMapping::AddBooster(type, amount - Owned(type));
    }
    // Dereferenced without a check, so the tests that use it call InitializeInventoryBoosters
    // first.
    BoosterManager::BoosterFactory& Factory() { return *BoosterManager::LocalBoosterFactory; }
    // Keeps the list's order, which lets a test check the place of each booster in the loadout and
    // not only its presence.
    static std::vector<BoosterItemType> KindsOf(const std::vector<BoosterData>& list) {
        std::vector<BoosterItemType> out;
        for (const BoosterData& b : list) out.push_back(b.boosterType);
        return out;
    }
    // Reads the record back from storage instead of the copy in memory, so a check on it proves
    // that the change was really saved.
    static BoosterDB StoredRecord() { return DataManager::Get<BoosterDB>(SaveLoadSystem::DataName::BOOSTER_DB); }

    // Declared before the store, so it is destroyed after it.
    testing_support::TestScene scene;  // a data folder with its preference store
    std::unique_ptr<DBStore> store;
};

// Follows one kind through the whole cycle. Speeberry starts with 3 owned and 3 in stock. Choosing
// it leaves 2 in stock and 1 chosen. Using it leaves 2 owned, 1 in stock and 0 chosen. The refill
// at the level's end takes the last one from the stock, giving 0 and 1, and the reload at home
// sets the stock back to the 2 that are owned.
TEST_F(BoosterManagerTest, TheStockMirrorsTheInventoryAfterGrantsSpendsAndRefills) {
    Own({{BoosterItemType::Speeberry, 3}, {BoosterItemType::Mushize, 1}});
    BoosterManager::InitializeInventoryBoosters();
    EXPECT_EQ(AmountIn(Factory().GetStock(), BoosterItemType::Speeberry), 3);
    EXPECT_EQ(AmountIn(Factory().GetStock(), BoosterItemType::Mushize), 1);
    EXPECT_EQ(AmountIn(StoredRecord().ListBoosterData, BoosterItemType::Speeberry), 3) << "stored as the record's stock";

    DBMapping::AddBooster(BoosterItemType::Mushize, 2);  // a grant at home
    Factory().ReloadBoosterData();                        // the slot row is drawn
    // One owned at the start and two granted make three once the list has been reloaded.
    EXPECT_EQ(AmountIn(Factory().GetStock(), BoosterItemType::Mushize), 3);

    Factory().SelectBooster(BoosterItemType::Speeberry, BoosterItemType::None, {});
    EXPECT_EQ(AmountIn(Factory().GetStock(), BoosterItemType::Speeberry), 2) << "the chosen one is reserved";
    // Fills the player's list for the level from the chosen boosters, so it comes after the choice
    // and before the use.
    BoosterManager::InitializeLocalPlayerBoosters();
    Factory().UseBooster(BoosterItemType::Speeberry, {});
    EXPECT_EQ(Owned(BoosterItemType::Speeberry), 2);
    EXPECT_EQ(AmountIn(Factory().GetStock(), BoosterItemType::Speeberry), 1);
    EXPECT_EQ(AmountIn(Factory().GetSelectBoosters(), BoosterItemType::Speeberry), 0);

    Factory().ReloadPlayerSelectBoosters();  // the level's end
    EXPECT_EQ(AmountIn(Factory().GetStock(), BoosterItemType::Speeberry), 0) << "owned 2, one reserved again";
    EXPECT_EQ(AmountIn(Factory().GetSelectBoosters(), BoosterItemType::Speeberry), 1);
    // The refill reaches the player's list as well as the chosen list, so the next level starts
    // with one use again.
    EXPECT_EQ(Factory().ListPlayerBoosters().at(0).Amount, 1);
    Factory().ReloadBoosterData();  // home again: the stock is the inventory's once more
    EXPECT_EQ(AmountIn(Factory().GetStock(), BoosterItemType::Speeberry), 2);
}

TEST_F(BoosterManagerTest, TheLastOwnedBoosterUsedLeavesTheLoadoutAtHome) {
    Own({{BoosterItemType::Starmortal, 1}});
    BoosterManager::InitializeInventoryBoosters();
    Factory().SelectBooster(BoosterItemType::Starmortal, BoosterItemType::None, {});
    BoosterManager::InitializeLocalPlayerBoosters();
    Factory().UseBooster(BoosterItemType::Starmortal, {});
    // With none owned there is nothing to refill from, so the chosen entry stays in the list at 0.
    // The reload below, done at home, is what removes it.
    Factory().ReloadPlayerSelectBoosters();
    EXPECT_EQ(Owned(BoosterItemType::Starmortal), 0);
    EXPECT_EQ(AmountIn(StoredRecord().ListUseBoosterData, BoosterItemType::Starmortal), 0) << "kept at 0 until home";
    Factory().ReloadBoosterData();
    EXPECT_TRUE(Factory().GetSelectBoosters().empty());
}

// Five kinds are owned twice and Sunflow not at all, so one test can meet each way a choice ends:
// appended, put in another's place, refused for lack of stock, and refused because the loadout is
// full.
TEST_F(BoosterManagerTest, ChoicesAppendReplaceInPlaceAndAreRefusedWithoutStockOrRoom) {
    using B = BoosterItemType;
    Own({{B::Speeberry, 2}, {B::Mushize, 2}, {B::Starmortal, 2}, {B::Manghost, 2}, {B::Wooway, 2}, {B::Sunflow, 0}});
    BoosterManager::InitializeInventoryBoosters();
    std::vector<B> heard;
    // The callback gets the kind that was replaced, or None when the choice was appended. A choice
    // refused for lack of stock does not call it.
    const auto hear = [&heard](B previous) { heard.push_back(previous); };

    Factory().SelectBooster(B::Sunflow, B::None, hear);
    EXPECT_TRUE(Factory().GetSelectBoosters().empty()) << "nothing owned";
    EXPECT_TRUE(heard.empty());

    Factory().SelectBooster(B::Speeberry, B::None, hear);
    Factory().SelectBooster(B::Mushize, B::None, hear);
    Factory().SelectBooster(B::Starmortal, B::None, hear);
    // The second argument names the chosen booster whose place is taken, so Manghost lands at
    // index 1 and the two others keep theirs.
    Factory().SelectBooster(B::Manghost, B::Mushize, hear);  // the middle slot is edited
    EXPECT_EQ(KindsOf(Factory().GetSelectBoosters()), (std::vector<B>{B::Speeberry, B::Manghost, B::Starmortal}));
    EXPECT_EQ(heard, (std::vector<B>{B::None, B::None, B::None, B::Mushize}));
    EXPECT_EQ(KindsOf(StoredRecord().ListUseBoosterData), KindsOf(Factory().GetSelectBoosters())) << "saved at once";

    // The loadout holds three at this point: Wooway is the fourth and still fits, Mushize would be
    // the fifth and is refused.
    Factory().SelectBooster(B::Wooway, B::None, hear);
    Factory().SelectBooster(B::Mushize, B::None, hear);
    EXPECT_EQ(Factory().GetSelectBoosters().size(), 4u) << "a loadout of four takes no more";
    // Mushize went from 2 to 1 when it was first chosen, and being replaced did not change that,
    // so 1 here means the refused choice took nothing.
    EXPECT_EQ(AmountIn(Factory().GetStock(), B::Mushize), 1) << "the refused choice reserves nothing";

    // Taking one out closes the gap: the boosters behind it move up and keep their order.
    Factory().RemoveUseBooster(B::Manghost);
    EXPECT_EQ(KindsOf(Factory().GetSelectBoosters()), (std::vector<B>{B::Speeberry, B::Starmortal, B::Wooway}));
}

TEST_F(BoosterManagerTest, TheLoadoutIsRestoredAfterARestart) {
    Own({{BoosterItemType::Pumpshole, 2}, {BoosterItemType::Banamerang, 1}});
    BoosterManager::InitializeInventoryBoosters();
    Factory().SelectBooster(BoosterItemType::Pumpshole, BoosterItemType::None, {});
    Factory().SelectBooster(BoosterItemType::Banamerang, BoosterItemType::None, {});

    // A new run: the records are read back and start-up builds the factory again.
    DataManager::ResetHolders();
    BoosterManager::ResetState();
    // The record has to be back in memory before the factory is built, because the factory takes
    // its chosen boosters from it.
    DataManager::boosterDB = StoredRecord();
    BoosterManager::InitializeInventoryBoosters();
    EXPECT_EQ(KindsOf(Factory().GetSelectBoosters()),
              (std::vector<BoosterItemType>{BoosterItemType::Pumpshole, BoosterItemType::Banamerang}));
    BoosterManager::InitializeLocalPlayerBoosters();
    // Stops the test here if the size is wrong, since the next line indexes the second entry.
    ASSERT_EQ(Factory().GetPlayerBoosters().size(), 2u);
    EXPECT_EQ(Factory().GetPlayerBoosters()[1].boosterType, BoosterItemType::Banamerang);
}

TEST_F(BoosterManagerTest, TheDebugStockHoldsEveryKindAtAHundredOnlyWithTheFlagAndIsNeverStored) {
    Own({{BoosterItemType::Speeberry, 2}});
    BoosterManager::InitializeInventoryBoosters();
    // Without the flag a kind that is not owned still has an entry, at 0; a missing one would give
    // -1.
    EXPECT_EQ(AmountIn(Factory().GetStock(), BoosterItemType::Wooway), 0);
    EXPECT_EQ(DataManager::boosterDB.SlotUnlock(), 0);

    BoosterDB::SetDebugBoosterSource([] { return true; });
    // The lists are built again after the flag changes, so that the stock is filled from the debug
    // source.
    BoosterManager::InitializeInventoryBoosters();
    EXPECT_EQ(Factory().GetStock().size(), 9u);
    for (const BoosterData& entry : Factory().GetStock()) EXPECT_EQ(entry.Amount, 100);
    EXPECT_EQ(DataManager::boosterDB.SlotUnlock(), 3);
    // Choosing and reloading are the steps that could write the debug stock to the record. The
    // checks below read the stored one and still find 2 and 0, not 100.
    Factory().SelectBooster(BoosterItemType::Wooway, BoosterItemType::None, {});
    Factory().ReloadBoosterData();
    EXPECT_EQ(AmountIn(StoredRecord().ListBoosterData, BoosterItemType::Speeberry), 2) << "the record keeps the real stock";
    EXPECT_EQ(AmountIn(StoredRecord().ListBoosterData, BoosterItemType::Wooway), 0);
}

TEST_F(BoosterManagerTest, AFactoryForAnotherPlayerStartsEveryBoosterAtOneUse) {
    // The amounts given, 7 and 0, are both ignored: each entry starts at 1. The factory is kept
    // under the player's name, and asking for an unknown name gives null.
    BoosterManager::InitializePlayerBoosters(
        "friend", {{BoosterManager::GetBoosterSetting(BoosterItemType::Mushize), 7},
                   {BoosterManager::GetBoosterSetting(BoosterItemType::Sunflow), 0}});
    const BoosterManager::BoosterFactory* other = BoosterManager::GetBoosterFactory("friend");
    ASSERT_NE(other, nullptr);
    ASSERT_EQ(other->ListPlayerBoosters().size(), 2u);
    for (const PlayerBooster& b : other->ListPlayerBoosters()) EXPECT_EQ(b.Amount, 1);
    EXPECT_EQ(BoosterManager::GetBoosterFactory("nobody"), nullptr);
}

TEST_F(BoosterManagerTest, TheLevelStartBatchNamesEveryChosenBoosterAndTheirNumber) {
    Own({{BoosterItemType::Sunflow, 1}, {BoosterItemType::Wooway, 1}});
    BoosterManager::InitializeInventoryBoosters();
    Factory().SelectBooster(BoosterItemType::Sunflow, BoosterItemType::None, {});
    Factory().SelectBooster(BoosterItemType::Wooway, BoosterItemType::None, {});
    // The batch is static, so it is emptied before the call and again at the end; events from
    // elsewhere would otherwise break the exact comparison.
    AnalyticManager::DictStartEvents.clear();
    BoosterManager::LogBoosterItemEvents();
    // One event lists the kinds in the order they were chosen, the other holds their number as
    // text.
    const AnalyticManager::Batch expected = {{"SelectBoosterItem", {"Sunflow", "Wooway"}}, {"SelectNumberBooster", {"2"}}};
    EXPECT_EQ(AnalyticManager::DictStartEvents, expected);
    AnalyticManager::DictStartEvents.clear();
}

// ---- The settings content ----

TEST(BoosterSettingsContent, TheShippedAssetsOfferAllNineKinds) {
    std::vector<std::string> problems;
    const BoosterSettingsCatalogue catalogue = BoosterSettingsCatalogue::LoadFrom(GAME_CONTENT_DIR, &problems);
    // The message is only evaluated when the check fails, so front() is never called on an empty
    // list.
    EXPECT_TRUE(problems.empty()) << problems.front();
    EXPECT_EQ(catalogue.ListBoosterSettings.size(), 9u);
}

// Starts from the shipped settings and breaks three of the nine entries, each in another way, so
// exactly six kinds must remain on offer.
TEST(BoosterSettingsContent, AMissingKindAndANegativeTimeAreErrorsAndThatBoosterIsNotOffered) {
    testing_support::TempDir dir;
    std::ifstream shipped(std::string(GAME_CONTENT_DIR) + "/boosters.json");
    nlohmann::json document = nlohmann::json::parse(shipped);
    auto& list = document["ListBoosterSettings"];
    list[0]["Time"] = -2;                    // Speeberry
    // The entry at index 8 lies behind the one changed next, so removing it does not move index 4.
    list.erase(list.begin() + 8);            // Wooway
    list[4]["Effect"] = nullptr;             // Squareberry
    // The stream is a temporary: it is closed at the end of this statement, so the file is
    // complete before it is loaded.
    std::ofstream(std::filesystem::path(dir.Path()) / "boosters.json") << document.dump();

    std::vector<std::string> problems;
    // Has to stand before the load, which is what logs the errors.
    testing_support::ExpectLog expect(engine::LogLevel::Error, "boosters.json");
    const BoosterSettingsCatalogue catalogue = BoosterSettingsCatalogue::LoadFrom(dir.Path(), &problems);
    // The three checks below index this list, so a wrong number ends the test here. Problems
    // inside entries come in the order of the list, and the kind that is missing altogether is
    // reported after them.
    ASSERT_EQ(problems.size(), 3u);
    EXPECT_NE(problems[0].find("negative Time"), std::string::npos);
    EXPECT_NE(problems[1].find("no Effect"), std::string::npos);
    EXPECT_NE(problems[2].find("Wooway has no settings asset"), std::string::npos);
    std::vector<BoosterItemType> offered;
    for (const auto& s : catalogue.ListBoosterSettings) offered.push_back(s->boosterType);
    EXPECT_EQ(offered.size(), 6u);
    for (BoosterItemType gone : {BoosterItemType::Speeberry, BoosterItemType::Squareberry, BoosterItemType::Wooway})
        EXPECT_EQ(std::count(offered.begin(), offered.end(), gone), 0) << EnumName(gone);
}

}  // namespace
}  // namespace kuvo::BoosterSystem
