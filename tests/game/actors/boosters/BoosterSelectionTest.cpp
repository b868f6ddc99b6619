// The pre-level selection: the slot row locks, empties and fills its slots as the unlocked
// slots and the loadout say; the option list chooses, replaces and takes away boosters for the
// slot being edited, locks the boosters of the other slots, sends a used-up booster to the shop
// and points the tutorial's hand at step 3.
#include "game/actors/boosters/BoosterInjection.h"

#include "SourcePaths.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/actors/boosters/BoosterManager.h"
#include "game/actors/boosters/BoosterOption.h"
#include "game/actors/boosters/BoosterSlot.h"
#include "game/core/DBMapping.h"
#include "game/core/db/DBStore.h"
#include "game/core/db/DataStoreCatalogues.h"
#include "game/core/records/InventoryDB.h"
#include "game/core/save/DataManager.h"
#include "game/core/settings/GameSettings.h"
#include "game/tutorial/TutorialManager.h"
#include "game/ui/theme/UIFactory.h"
#include "tests/support/ExpectLog.h"
#include "tests/support/TestScene.h"

#include <gtest/gtest.h>

namespace kuvo::Models::BoosterModel {
namespace {

using B = BoosterItemType;
using BoosterSystem::BoosterManager;
using SaveLoadSystem::BoosterDB;
using SaveLoadSystem::DataManager;

const DataStoreCatalogues& Catalogues() {
    // Read once for the whole run and shared by the stores of all tests in this class.
    static const DataStoreCatalogues loaded = [] {
        DataStoreCatalogues c;
        LoadDataStoreCatalogues(GAME_CONTENT_DIR, c);
        return c;
    }();
    return loaded;
}

// Builds the slot row, the option list and the injection on one canvas, without the popups that
// host them in the game. The tests drive these views by calling their click handlers, then read
// the tiles, the slots and the loadout in the record.
class BoosterSelectionTest : public ::testing::Test {
protected:
    void SetUp() override {
        DataManager::ResetHolders();
        BoosterDB::SetDebugBoosterSource(nullptr);
        BoosterManager::ResetState();
        // The slot being edited is remembered in a static, so a leftover from another test would
        // make the first choice replace a booster instead of being appended.
        BoosterOptionHandler::CurrentSlotBoosterType = B::None;
        TutorialManager::IsTutorial = false;
        store = std::make_unique<DBStore>(Catalogues().View());
        store->Initializing();
        DBStore::SetCurrent(store.get());
        RegisterBoosterOptionTemplate();
        engine::Canvas& canvas = UIFactory::ScreenCanvas(scene.GetScene(), "Canvas");
        row = &BuildBoosterSlotRow(canvas.GetTransform());
        list = &BuildBoosterOptionList(canvas.GetTransform(), {480.0f, 540.0f});
        // Comes after both views, because the injection reports an error when it cannot find them.
        injection = &scene.Add<BoosterInjection>();
        BoosterManager::InitializeInventoryBoosters();  // start-up
    }
    void TearDown() override {
        // A test's opener may capture that test's local variables, so it must not outlive the
        // test.
        BoosterOptionHandler::SetShopOpener({});
        TutorialManager::IsTutorial = false;
        BoosterManager::ResetState();
        DBStore::SetCurrent(nullptr);
        DataManager::ResetHolders();
    }
    void Own(std::initializer_list<std::pair<B, int>> amounts) {
        for (auto [type, amount] : amounts) {
            const int owned =
                store->INVENTORY().GetItemInDB<BoosterItemDB>(InventoryType::BoosterItem, CurrencyItemType::None, type)->Amount;
            DBMapping::AddBooster(type, amount - owned);
        }
    }
    // The level-start popup opens: the injection is set up and the row drawn.
    void OpenRow() { injection->InitializeBoosterInjection(); }
    // A slot tap, then the booster-option popup shows: its list is enabled, then filled.
    void EditSlot(int index) {
        // The tap comes first because it sets which booster the slot holds; the tiles are then
        // filled from that.
        row->GetBoosterSlot(index)->OnClickedBoosterSlotButton();
        list->OnEnable();
        injection->InitializeOptionsBooster();
    }
    // The pointer is not checked, so the kind must have a tile in the list.
    BoosterOption& Tile(B kind) { return *list->GetBoosterOption(kind); }
    // What slot `i` shows: "lock", "plus" or the booster's kind.
    std::string Shows(int i) {
        BoosterSlot& s = *row->GetBoosterSlot(i);
        // The lock is asked first, so a locked slot counts as "lock" whatever else it shows; the
        // kind is only read when neither picture is active.
        if (s.imgBlock.Resolve()->GetGameObject().IsActiveSelf()) return "lock";
        if (s.imgPlus.Resolve()->GetGameObject().IsActiveSelf()) return "plus";
        return std::string(EnumName(s.boosterType));
    }
    std::vector<B> Loadout() const {
        std::vector<B> out;
        // Taken from the record in memory and not from the slots, so the tests can compare what is
        // stored with what is drawn.
        for (const auto& b : DataManager::boosterDB.ListUseBoosterData) out.push_back(b.boosterType);
        return out;
    }

    testing_support::TestScene scene;
    std::unique_ptr<DBStore> store;
    SelectBoosterHandler* row = nullptr;
    BoosterOptionHandler* list = nullptr;
    BoosterInjection* injection = nullptr;
};

// Each case sets the unlocked slots from a level and draws the row again. Levels 2 and 12 are
// exactly at a limit, which shows that reaching the level is enough; 25 lies past the last limit.
TEST_F(BoosterSelectionTest, SlotsOpenAsTheLevelsReachedUnlockThemAndLockedOnesIgnoreTaps) {
    GameSettings settings = *GameSettings::LoadFrom(GAME_CONTENT_DIR);
    // Points at a local object, so it is set back to null before the test goes on.
    GameSettings::SetCurrent(&settings);
    struct Case {
        int level;
        std::vector<std::string> shown;
    };
    // The environment settings open slot 1 at level 2, slot 2 at level 12, slot 3 at level 20.
    for (const Case& c : {Case{1, {"lock", "lock", "lock"}}, Case{2, {"plus", "lock", "lock"}},
                          Case{12, {"plus", "plus", "lock"}}, Case{25, {"plus", "plus", "plus"}}}) {
        DBMapping::CheckUnlockSlot(c.level);
        OpenRow();
        EXPECT_EQ((std::vector<std::string>{Shows(0), Shows(1), Shows(2)}), c.shown) << "level " << c.level;
    }
    GameSettings::SetCurrent(nullptr);

    DataManager::boosterDB.BoosterSlotUnlock = 1;
    DataManager::boosterDB.ListUseBoosterData.clear();
    OpenRow();
    // Wooway serves as a marker: a tap that was accepted would overwrite it with what the slot
    // holds, which is None.
    BoosterOptionHandler::CurrentSlotBoosterType = B::Wooway;
    row->GetBoosterSlot(2)->OnClickedBoosterSlotButton();
    EXPECT_EQ(BoosterOptionHandler::CurrentSlotBoosterType, B::Wooway) << "a locked slot takes no tap";
}

// The loadout goes from Mushize alone to Mushize and Speeberry, then Starmortal takes the first
// place, then it is taken out, and at last Mushize is added behind Speeberry.
TEST_F(BoosterSelectionTest, ChoosingReplacingAndTakingAwayGoThroughTheSlotBeingEdited) {
    Own({{B::Speeberry, 2}, {B::Mushize, 3}, {B::Starmortal, 1}});
    DataManager::boosterDB.BoosterSlotUnlock = 3;
    OpenRow();
    EditSlot(0);  // an empty slot
    EXPECT_EQ(Tile(B::Mushize).optionState, OptionState::Unselected);
    EXPECT_EQ(Tile(B::Mushize).tmpAmountBooster.Resolve()->GetText(), "x3");
    Tile(B::Mushize).OnClickedOption();
    EXPECT_EQ(Loadout(), (std::vector<B>{B::Mushize}));
    EXPECT_EQ(Shows(0), "Mushize");
    EditSlot(1);
    Tile(B::Speeberry).OnClickedOption();
    EXPECT_EQ((std::vector<std::string>{Shows(0), Shows(1), Shows(2)}),
              (std::vector<std::string>{"Mushize", "Speeberry", "plus"}));

    // The filled first slot: its booster is Selected, the other slot's is Locked.
    EditSlot(0);
    // The state of a tile depends on the slot being edited: the same loadout seen from the second
    // slot would have Speeberry selected and Mushize locked.
    EXPECT_EQ(Tile(B::Mushize).optionState, OptionState::Selected);
    EXPECT_EQ(Tile(B::Speeberry).optionState, OptionState::Locked);
    Tile(B::Speeberry).OnClickedOption();  // locked: nothing
    // The first slot holds Mushize, so this choice takes its place at index 0 and Speeberry stays
    // at index 1.
    Tile(B::Starmortal).OnClickedOption();
    EXPECT_EQ(Loadout(), (std::vector<B>{B::Starmortal, B::Speeberry})) << "replaced in place";
    EXPECT_EQ(Tile(B::Mushize).optionState, OptionState::Unselected);
    EXPECT_EQ(Tile(B::Mushize).tmpAmountBooster.Resolve()->GetText(), "x3") << "the owned amount, not the stock";

    // Taking the first away moves the next one up when the row is drawn again.
    Tile(B::Starmortal).OnClickedOption();
    // A tap on the selected tile takes the booster out. The slot being edited then holds nothing,
    // which is why the next choice is appended.
    EXPECT_EQ(Loadout(), (std::vector<B>{B::Speeberry}));
    EXPECT_EQ((std::vector<std::string>{Shows(0), Shows(1)}), (std::vector<std::string>{"Speeberry", "plus"}));
    Tile(B::Mushize).OnClickedOption();
    EXPECT_EQ(Loadout(), (std::vector<B>{B::Speeberry, B::Mushize})) << "the next choice in the popup is appended";
}

TEST_F(BoosterSelectionTest, AUsedUpBoosterCantBeChosenAndOpensTheShopsChests) {
    Own({{B::Sunflow, 0}, {B::Wooway, 1}});
    DataManager::boosterDB.BoosterSlotUnlock = 1;
    std::vector<ShopType> opened;
    // Stands in for the shop: it notes which part was asked for and reports back at once.
    BoosterOptionHandler::SetShopOpener([&opened](ShopType type, std::function<void(bool)> done) {
        opened.push_back(type);
        done(true);
    });
    OpenRow();
    EditSlot(0);
    BoosterOption& sunflow = Tile(B::Sunflow);
    EXPECT_EQ(sunflow.optionState, OptionState::NoMore);
    EXPECT_TRUE(sunflow.imgNoMore.Resolve()->IsActiveSelf());
    EXPECT_EQ(sunflow.tmpAmountBooster.Resolve()->GetText(), "x0");
    sunflow.OnClickedOption();
    EXPECT_EQ(opened, (std::vector<ShopType>{ShopType::Chest}));
    EXPECT_TRUE(Loadout().empty());

    // During the tutorial the tap goes to the list instead, which stores nothing without stock.
    TutorialManager::IsTutorial = true;
    // The count of openings stays at 1, so this second tap did not reach the shop, and with no
    // stock the loadout stays empty too.
    sunflow.OnClickedOption();
    EXPECT_EQ(opened.size(), 1u);
    EXPECT_TRUE(Loadout().empty());
}

// The hand needs four things together: the tutorial is on, the step is 3, the booster is owned and
// none is chosen. The test adds them one after the other and then takes the last away.
TEST_F(BoosterSelectionTest, TheTutorialPointsAtOwnedBoostersAtStepThreeWhileNoneIsChosen) {
    Own({{B::Speeberry, 1}, {B::Mushize, 0}});
    DataManager::boosterDB.BoosterSlotUnlock = 1;
    OpenRow();
    const auto pointing = [this](B kind) { return Tile(kind).tutorHand.Resolve()->IsActiveSelf(); };
    EditSlot(0);
    EXPECT_FALSE(pointing(B::Speeberry)) << "no tutorial";
    TutorialManager::IsTutorial = true;
    DataManager::tutorialDB.Step = 2;
    // The slot is edited again after each change, because the hands are set when the tiles are
    // filled.
    EditSlot(0);
    EXPECT_FALSE(pointing(B::Speeberry)) << "another step";
    DataManager::tutorialDB.Step = 3;
    EditSlot(0);
    EXPECT_TRUE(pointing(B::Speeberry));
    EXPECT_FALSE(pointing(B::Mushize)) << "none owned";
    Tile(B::Speeberry).OnClickedOption();
    EXPECT_FALSE(pointing(B::Speeberry)) << "a booster is chosen";
}

// The tiles show a fixed "x9" in debug mode, although nothing was granted to the inventory here.
TEST_F(BoosterSelectionTest, InDebugModeAllSlotsAreOpenAndEveryTileShowsNine) {
    BoosterDB::SetDebugBoosterSource([] { return true; });
    OpenRow();
    EXPECT_EQ((std::vector<std::string>{Shows(0), Shows(1), Shows(2)}), (std::vector<std::string>{"plus", "plus", "plus"}));
    EditSlot(2);
    for (const auto& setting : BoosterManager::ListBoosterSettings())
        EXPECT_EQ(Tile(setting->boosterType).tmpAmountBooster.Resolve()->GetText(), "x9");
    // TearDown does not clear this source, and the next test does not use the fixture, so it is
    // cleared here.
    BoosterDB::SetDebugBoosterSource(nullptr);
}

// Uses a bare scene with neither a slot row nor an option list. Setting up the injection must log
// the error and go on, and asking for a slot afterwards must give null.
TEST(BoosterInjection, MissingViewsAreLoggedAndLeaveNothingToDraw) {
    testing_support::TestScene scene;
    auto& injection = scene.Add<BoosterInjection>();
    // Declared before the call, so that the expected error is caught when it is logged.
    testing_support::ExpectLog expect(engine::LogLevel::Error, BoosterInjection::MISSING_REFERENCE);
    injection.InitializeBoosterInjection();
    EXPECT_TRUE(expect.Contains(engine::LogLevel::Error, BoosterInjection::MISSING_REFERENCE));
    EXPECT_EQ(injection.GetBoosterSlot(0), nullptr);
}

}  // namespace
}  // namespace kuvo::Models::BoosterModel
