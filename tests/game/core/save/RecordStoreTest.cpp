/*
 * Checks that the seven records survive saving, restarting and damage, in both the file mode and
 * the preference store mode. The usual path is to load once, change the records with PlayThrough,
 * take or edit the stored texts, reset the holders and load again, which stands for a new start of
 * the program. EncodedHolder gives the text of a record in memory and StoredText what storage has,
 * so comparing the two shows whether a change was saved or loaded. Hand-written first-run texts
 * serve as the reference for new and replaced records. File-only behaviour is tested separately at
 * the end.
 */
#include "tests/game/core/save/RecordStoreFixture.h"

#include <functional>

using namespace save_test;
using engine::LogLevel;
using Json = nlohmann::ordered_json;

namespace {

const char* const EMPTY_ID = R"({"Part1":0,"Part2":0,"Part3":0,"Part4":0})";

// The first-run text of each record, written by hand from the record tables.
Json ExpectedFirstRun(std::string_view key) {
    const std::string id = EMPTY_ID;
    // A key without a branch leaves this text empty, and parsing then throws, so a record added to
    // the load order without an expected text here can't pass unnoticed.
    std::string text;
    if (key == DataName::PLAYER_DB)
        text = R"({"Id":)" + id + R"(,"ID":null,"PlayerName":null,"Level":1,"Coin":0,"Gem":0,"Star":0,"Token":0,)"
               R"("Energy":5,"BestScore":0,"TotalGame":0,"Theme":0,"ListUnlockMap":{},"characterItemType":1,)"
               R"("TutorialCompleted":false,"DailyRewardDay":0,"LoginDate":null,"LastActiveDate":null,"GuestID":null,)"
               R"("GoogleAccountID":null,"FacebookAccountID":null,"AppleAccountID":null,)"
               R"("PlayerID":"00000000-0000-0000-0000-000000000000"})";
    else if (key == DataName::BOOSTER_DB)
        text = R"({"Id":)" + id + R"(,"BoosterSlotUnlock":0,"ListBoosterData":[],"ListUseBoosterData":[],"SlotUnlock":0})";
    else if (key == DataName::SETTING_DB)
        text = R"({"Id":)" + id + R"(,"SFXVolume":1.0,"MusicVolume":1.0,"IsVibration":true})";
    else if (key == DataName::GAME_DB)
        text = R"({"Id":)" + id + R"(,"DictData":{},)"
               R"("adSessionConfig":{"LevelShowAd":2,"BannerAdTime":0.0,"InterstialAdTime":60.0},)"
               R"("adSessionTimeStore":{"BannerAdSessionTime":0.0,"InterstialAdSessionTime":0.0},)"
               R"("rewardAdTimeConfig":{"IsActive":true,"Time":30.0},)"
               R"("adBreakSettingConfig":{"IsActiveAdBreak":true,"AmountGemSkipAd":60,"CountDownTime":10.0},)"
               R"("InfiniteTimerDate":null})";
    else if (key == DataName::SHOP_DB)
        text = R"({"Id":)" + id + R"(,"ListKeyOnce":[],"DictMultiples":{},"CommonChestKeyDate":0})";
    else if (key == DataName::ANALYTIC_DB)
        text = R"({"Id":)" + id + R"(,"ListKeyOnce":[],"DictDailyEvent":{}})";
    else if (key == DataName::TUTORIAL_DB)
        text = R"({"Id":)" + id + R"(,"ListStep":[],"Step":1,"SubStep":1,"IsTutorialCompleted":false,)"
               R"("TutorialCompleted":false,"CurrentStep":1,"CurrentSubStep":1})";
    // This JSON type keeps members in the order of the text and compares them in that order, so a
    // record that writes its members in another order fails too.
    return Json::parse(text);
}

// Changes every record away from its first-run content, through the records' own operations.
void PlayThrough() {
    // Later tests rely on these amounts, such as the 40 gems, the 12.5 seconds and the two
    // purchases of one key, so changing them here means changing those checks.
    DataManager::playerDB.AddGem(40);
    DataManager::playerDB.UnlockLevel(3, 1, nullptr);
    DataManager::playerDB.SetPlayerID("player-7");
    // Unlocking a level and setting the player id wait for the next save. Without this call those
    // two changes would be missing from storage and from the texts that later tests keep.
    DataManager::playerDB.Save();
    DataManager::boosterDB.SetUseBoosterData({{kuvo::BoosterItemType::Speeberry, 1}, {kuvo::BoosterItemType::Wooway, 2}});
    DataManager::boosterDB.UnlockBoosterSlot(2);
    DataManager::settingDB.SetSFX(0.25f);
    DataManager::settingDB.SwitchVibration();
    // Gives an end time 600 s ahead of the fixture's fixed clock, so the timer still runs when the
    // record is loaded again.
    DataManager::gameDB.SaveInfiniteEnergyTimer(600.0f);
    DataManager::gameDB.SaveAdTimeSessionStore(12.5f);
    DataManager::shopDB.SetKey("gem_pack_1");
    DataManager::shopDB.SetKey("gem_pack_1");
    DataManager::shopDB.SetKey("starter");
    DataManager::analyticDB.AddKeyOnce("TutorialCompleted");
    // Step 2 is recorded and the next one becomes current, which leaves Step at 3 and the list
    // with just 2 in it.
    DataManager::tutorialDB.SetStep(2);
    DataManager::tutorialDB.NextStep();
}

// The text that the record in memory would be saved as at this moment. A key that matches none of
// the tests falls through to the tutorial record.
std::string EncodedHolder(std::string_view key) {
    if (key == DataName::PLAYER_DB) return kuvo::EncodeRecord(DataManager::playerDB);
    if (key == DataName::BOOSTER_DB) return kuvo::EncodeRecord(DataManager::boosterDB);
    if (key == DataName::SETTING_DB) return kuvo::EncodeRecord(DataManager::settingDB);
    if (key == DataName::GAME_DB) return kuvo::EncodeRecord(DataManager::gameDB);
    if (key == DataName::SHOP_DB) return kuvo::EncodeRecord(DataManager::shopDB);
    if (key == DataName::ANALYTIC_DB) return kuvo::EncodeRecord(DataManager::analyticDB);
    return kuvo::EncodeRecord(DataManager::tutorialDB);
}

// Runs its tests once for each storage mode; the parameter is true for files.
class RecordStoreTest : public RecordStoreFixture, public ::testing::WithParamInterface<bool> {
protected:
    void SetUp() override {
        RecordStoreFixture::SetUp();
        // Has to follow the base set-up, which switches file mode off.
        SaveLoadManager::SetFileMode(GetParam());
    }

    // The texts kept aside for a record, oldest first, at the fixture's moment
    // (2024-03-05 10:00:00 UTC): "<name>.corrupt-20240305T100000Z", then "-2", "-3", ...
    std::vector<std::string> KeptCopies(std::string_view key) const {
        // A damaged text is kept in the same kind of storage as its record, so the tutorial's
        // copies are in the preference store even in file mode.
        const bool inFile = SaveLoadManager::IsFileMode() && key != DataName::TUTORIAL_DB;
        const std::string base = (inFile ? SaveLoadManager::RecordFileName(key) : std::string(key)) + ".corrupt-20240305T100000Z";
        std::vector<std::string> copies;
        // Counts up until a name is absent: the plain name first, then the one ending in -2, and
        // so on. A gap in the numbers would therefore hide the copies after it.
        for (int n = 1;; ++n) {
            const std::string name = n == 1 ? base : base + "-" + std::to_string(n);
            std::optional<std::string> text;
            if (inFile) text = engine::FileStorage::ReadText(name);
            else if (engine::PlayerPrefs::HasKey(name)) text = engine::PlayerPrefs::GetString(name);
            if (!text) return copies;
            copies.push_back(*text);
        }
    }
};

}  // namespace

TEST_P(RecordStoreTest, FreshStartWritesEverySevenRecordWithItsFirstRunContent) {
    storage_test::LogCapture log;
    LoadOnce();
    for (std::string_view key : DataName::LOAD_ORDER) {
        SCOPED_TRACE(key);
        EXPECT_EQ(Parse(StoredText(key)), ExpectedFirstRun(key));
    }
    // Parsed JSON treats 1 and 1.0 as equal and ignores spacing, so one record is also compared as
    // raw text to fix how it is written.
    EXPECT_EQ(*StoredText(DataName::SETTING_DB),
              R"({"Id":{"Part1":0,"Part2":0,"Part3":0,"Part4":0},"SFXVolume":1.0,"MusicVolume":1.0,"IsVibration":true})");
    // Finding no records at all is the normal first start, so it must not log even a warning.
    EXPECT_EQ(log.Count(LogLevel::Error) + log.Count(LogLevel::Warning), 0);
    // File mode keeps the records out of the preference store, except the tutorial record.
    if (GetParam()) {
        // The switch between storages has to be complete: a player record in both places could
        // leave an old one to be read after a change of mode.
        EXPECT_FALSE(engine::PlayerPrefs::HasKey(DataName::PLAYER_DB));
        EXPECT_TRUE(engine::PlayerPrefs::HasKey(DataName::TUTORIAL_DB));
        EXPECT_FALSE(engine::FileStorage::Exists(SaveLoadManager::RecordFileName(DataName::TUTORIAL_DB)));
    }
}

TEST_P(RecordStoreTest, SecondStartLoadsEveryRecordUnchanged) {
    LoadOnce();
    PlayThrough();
    std::vector<std::string> saved;
    for (std::string_view key : DataName::LOAD_ORDER) {
        // Taken straight from storage with no save in between, so the comparison below proves that
        // PlayThrough left nothing waiting in memory.
        saved.push_back(StoredText(key).value_or(""));
        EXPECT_EQ(saved.back(), EncodedHolder(key)) << key;   // every change already reached storage
    }
    // Stands for a restart: the preference store is closed, the records in memory are dropped and
    // the same folder is opened again, so what is loaded next can come from storage alone.
    engine::PlayerPrefs::Close();
    DataManager::ResetHolders();
    ASSERT_TRUE(engine::PlayerPrefs::OpenInFolder(folder.Path()));

    storage_test::LogCapture log;
    LoadOnce();
    for (size_t i = 0; i < DataName::LOAD_ORDER.size(); ++i) {
        const std::string_view key = DataName::LOAD_ORDER[i];
        EXPECT_EQ(EncodedHolder(key), saved[i]) << key;
        // Loading a good record must leave its stored text as it was, byte for byte.
        EXPECT_EQ(StoredText(key).value_or(""), saved[i]) << key;
    }
    // Find gives null for a missing key, so the check comes before the value is read and a lost
    // entry fails as 0 instead of crashing.
    EXPECT_EQ(DataManager::shopDB.DictMultiples.Find("gem_pack_1") ? *DataManager::shopDB.DictMultiples.Find("gem_pack_1") : 0, 2);
    EXPECT_EQ(DataManager::playerDB.PlayerID(), "player-7");
    EXPECT_EQ(DataManager::tutorialDB.Step, 3);
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
}

// Every operation that changes a record writes it where it is read from, except the ones
// that are meant to wait for the record's next save.
TEST_P(RecordStoreTest, MutatingOperationsSaveAndTheNamedExceptionsDoNot) {
    struct Case { const char* name; std::string_view key; std::function<void()> op; bool saves; };
    using kuvo::BoosterItemType;
    // The rows run in order on the same records and some depend on the row before: the same-day
    // chest and the repeated key and step need the first call to have happened. Saving does not
    // always need a change, since the repeated chest and the lower booster slot write again.
    const Case cases[] = {
        {"PlayerDB::AddGem", DataName::PLAYER_DB, [] { DataManager::playerDB.AddGem(5); }, true},
        {"PlayerDB::AddEnergy", DataName::PLAYER_DB, [] { DataManager::playerDB.AddEnergy(1); }, true},
        {"PlayerDB::AddStar", DataName::PLAYER_DB, [] { DataManager::playerDB.AddStar(2); }, true},
        {"PlayerDB::SpendGem", DataName::PLAYER_DB, [] { DataManager::playerDB.SpendGem(1); }, true},
        {"PlayerDB::SpendEnergy", DataName::PLAYER_DB, [] { DataManager::playerDB.SpendEnergy(1); }, true},
        {"PlayerDB::UnlockLevel", DataName::PLAYER_DB, [] { DataManager::playerDB.UnlockLevel(4, 1, nullptr); }, false},
        {"PlayerDB::SetPlayerID", DataName::PLAYER_DB, [] { DataManager::playerDB.SetPlayerID("x"); }, false},
        {"SettingDB::SetSFX", DataName::SETTING_DB, [] { DataManager::settingDB.SetSFX(0.5f); }, true},
        {"SettingDB::SetMusic", DataName::SETTING_DB, [] { DataManager::settingDB.SetMusic(0.5f); }, true},
        {"SettingDB::SwitchVibration", DataName::SETTING_DB, [] { DataManager::settingDB.SwitchVibration(); }, true},
        {"ShopDB::SetKey", DataName::SHOP_DB, [] { DataManager::shopDB.SetKey("p"); }, true},
        {"ShopDB::SetCommonChest", DataName::SHOP_DB, [] { DataManager::shopDB.SetCommonChest(); }, true},
        {"ShopDB::SetCommonChest same day", DataName::SHOP_DB, [] { DataManager::shopDB.SetCommonChest(); }, true},
        {"AnalyticDB::AddKeyOnce new", DataName::ANALYTIC_DB, [] { DataManager::analyticDB.AddKeyOnce("k"); }, true},
        {"AnalyticDB::AddKeyOnce again", DataName::ANALYTIC_DB, [] { DataManager::analyticDB.AddKeyOnce("k"); }, false},
        {"AnalyticDB::AddEventOnceDaily", DataName::ANALYTIC_DB, [] { DataManager::analyticDB.AddEventOnceDaily("d"); }, false},
        {"TutorialDB::SetStep new", DataName::TUTORIAL_DB, [] { DataManager::tutorialDB.SetStep(2); }, true},
        {"TutorialDB::SetStep again", DataName::TUTORIAL_DB, [] { DataManager::tutorialDB.SetStep(2); }, false},
        {"TutorialDB::NextStep", DataName::TUTORIAL_DB, [] { DataManager::tutorialDB.NextStep(); }, true},
        {"TutorialDB::SetSubStep", DataName::TUTORIAL_DB, [] { DataManager::tutorialDB.SetSubStep(3); }, false},
        {"TutorialDB::SetTutorialCompleted", DataName::TUTORIAL_DB, [] { DataManager::tutorialDB.SetTutorialCompleted(); }, true},
        {"GameDB::SaveAdBreakSettingConfig", DataName::GAME_DB, [] { DataManager::gameDB.SaveAdBreakSettingConfig(R"({"AmountGemSkipAd":5})"); }, true},
        {"GameDB::SaveAdBreakSettingConfig refused", DataName::GAME_DB, [] { DataManager::gameDB.SaveAdBreakSettingConfig("{oops"); }, false},
        {"GameDB::SaveRewardAdTimeConfig", DataName::GAME_DB, [] { DataManager::gameDB.SaveRewardAdTimeConfig(R"({"Time":15})"); }, true},
        {"GameDB::SaveAdSessionTimeConfig", DataName::GAME_DB, [] { DataManager::gameDB.SaveAdSessionTimeConfig(R"({"LevelShowAd":4})"); }, true},
        {"GameDB::SaveAdTimeSessionStore", DataName::GAME_DB, [] { DataManager::gameDB.SaveAdTimeSessionStore(3.0f); }, true},
        {"GameDB::SaveInterstialAdSessionTime", DataName::GAME_DB, [] { DataManager::gameDB.SaveInterstialAdSessionTime(0.0f); }, true},
        {"GameDB::SaveBannerAdTimeSessionStore", DataName::GAME_DB, [] { DataManager::gameDB.SaveBannerAdTimeSessionStore(1.0f); }, true},
        {"GameDB::SaveInfiniteEnergyTimer", DataName::GAME_DB, [] { DataManager::gameDB.SaveInfiniteEnergyTimer(60.0f); }, true},
        {"GameDB::RemoveInfiniteEnergyTimer", DataName::GAME_DB, [] { DataManager::gameDB.RemoveInfiniteEnergyTimer(); }, false},
        {"BoosterDB::SetSlotUnlock", DataName::BOOSTER_DB, [] { DataManager::boosterDB.SetSlotUnlock(3); }, false},
        {"BoosterDB::UnlockBoosterSlot lower", DataName::BOOSTER_DB, [] { DataManager::boosterDB.UnlockBoosterSlot(1); }, true},
        {"BoosterDB::UnlockBooster", DataName::BOOSTER_DB, [] { DataManager::boosterDB.UnlockBooster(BoosterItemType::Mushize); }, true},
        {"BoosterDB::AddGetSelectBooster", DataName::BOOSTER_DB, [] { DataManager::boosterDB.AddGetSelectBooster(BoosterItemType::Sunflow); }, false},
        {"BoosterDB::SetUseBoosterData", DataName::BOOSTER_DB, [] { DataManager::boosterDB.SetUseBoosterData({{BoosterItemType::Speeberry, 0}}); }, true},
        {"BoosterDB::GetListUseBoosterData", DataName::BOOSTER_DB, [] { DataManager::boosterDB.GetListUseBoosterData(); }, false},
        {"BoosterDB::SetInventoryBoosterData", DataName::BOOSTER_DB, [] { DataManager::boosterDB.SetInventoryBoosterData({{BoosterItemType::Pumpshole, 4}}); }, true},
    };
    LoadOnce();
    storage_test::LogCapture log;   // the refused config text logs; nothing else may
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Storage is first overwritten with a text that no record produces. Afterwards it shows
        // either the record's encoding, so the operation saved, or the untouched marker, so it did
        // not. Comparing the old and new record would miss operations that save without changing
        // anything.
        const std::string marker = "{\"marker\":true}";
        SetStoredText(c.key, marker);
        // Runs against records loaded before the marker was planted, so the marker itself is never
        // read as a record.
        c.op();
        const auto stored = StoredText(c.key);
        ASSERT_TRUE(stored.has_value());
        if (c.saves) EXPECT_EQ(*stored, EncodedHolder(c.key));
        else EXPECT_EQ(*stored, marker);
    }
    // The single error comes from the configuration text that is refused; that row also shows that
    // a refusal doesn't save.
    EXPECT_EQ(log.Count(LogLevel::Error), 1);
}

// An unreadable stored text gives that record's first-run content and an error; the other
// records load as saved, the start-up goes on, and the text is kept aside.
TEST_P(RecordStoreTest, UnreadableRecordOfEachKindStartsAgainFromItsFirstRunContent) {
    // A named way to spoil a record: it takes the good saved text and returns the text to plant
    // instead.
    struct Damage { const char* name; std::function<std::string(const std::string&)> apply; };
    // Turns a change to parsed JSON into a change from text to text, so it fits beside the plain
    // string damages. The change is captured by value because the returned function outlives this
    // call.
    auto edit = [](std::function<void(Json&)> change) {
        return [change](const std::string& text) {
            Json j = Json::parse(text);
            change(j);
            return j.dump();
        };
    };
    // The first two are no JSON, the next two are JSON but not an object, and the last two are
    // objects with a member of the wrong kind. The wrong type goes into the member after Id, which
    // differs by record, because this JSON type keeps the order of the text.
    const Damage damages[] = {
        {"truncated", [](const std::string& t) { return t.substr(0, t.size() / 2); }},
        {"not json", [](const std::string&) { return std::string("GAME OVER"); }},
        {"null", [](const std::string&) { return std::string("null"); }},
        {"array", [](const std::string&) { return std::string("[1,2]"); }},
        {"wrong type", edit([](Json& j) { std::next(j.begin()).value() = Json{{"x", 1}}; })},
        {"bad id", edit([](Json& j) { j["Id"] = "zero"; })},
    };
    LoadOnce();
    PlayThrough();
    std::map<std::string_view, std::string> saved;
    // Good texts to go back to before each round.
    for (std::string_view key : DataName::LOAD_ORDER) saved[key] = *StoredText(key);

    for (std::string_view damagedKey : DataName::LOAD_ORDER) {
        for (const Damage& d : damages) {
            SCOPED_TRACE(std::string(damagedKey) + ", " + d.name);
            // Restores all the records first, so damage from an earlier round can't be mistaken
            // for the effect of this one.
            for (std::string_view key : DataName::LOAD_ORDER) SetStoredText(key, saved[key]);
            SetStoredText(damagedKey, d.apply(saved[damagedKey]));
            DataManager::ResetHolders();
            storage_test::LogCapture log;
            LoadOnce();
            EXPECT_TRUE(log.Has(LogLevel::Error, std::string(damagedKey)));
            // Exactly one error means that the undamaged records loaded without complaint.
            EXPECT_EQ(log.Count(LogLevel::Error), 1);
            // Copies pile up over the rounds, since the clock stands still and they share one time
            // stamp. After the third damage there are three, the last ending in -3, so the newest
            // text is at the back.
            EXPECT_EQ(KeptCopies(damagedKey).back(), d.apply(saved[damagedKey]));
            for (std::string_view key : DataName::LOAD_ORDER) {
                // The damaged record must start over completely, with no members carried over from
                // the part that could still be read.
                if (key == damagedKey) EXPECT_EQ(Parse(EncodedHolder(key)), ExpectedFirstRun(key)) << key;
                else EXPECT_EQ(EncodedHolder(key), saved[key]) << key;
            }
            // Storage again holds a readable record.
            EXPECT_EQ(Parse(StoredText(damagedKey)), ExpectedFirstRun(damagedKey));
        }
    }
}

// Stored records are read member by member: what the text holds is kept, whatever it lacks or
// holds besides, at the top, in nested records and in list entries.
TEST_P(RecordStoreTest, StoredRecordKeepsWhatItHoldsMemberByMember) {
    // The edit changes the saved JSON before it is planted, and expectKept checks what the loaded
    // record made of it.
    struct Case {
        const char* name;
        std::string_view key;
        std::function<void(Json&)> edit;
        std::function<void()> expectKept;
    };
    // Missing and unknown members are not damage. The rows place them at the top, inside nested
    // records and inside list entries, because a reader could be tolerant at one level and strict
    // at another.
    const Case cases[] = {
        {"shop record without CommonChestKeyDate", DataName::SHOP_DB, [](Json& j) { j.erase("CommonChestKeyDate"); },
         [] {
             EXPECT_TRUE(DataManager::shopDB.IsHasKey("gem_pack_1", 2));
             EXPECT_TRUE(DataManager::shopDB.IsHasKey("starter"));
             EXPECT_EQ(DataManager::shopDB.CommonChestKeyDate, 0);   // a fresh record's value
         }},
        {"unknown member at the top", DataName::PLAYER_DB, [](Json& j) { j["FavouriteFruit"] = "kiwi"; },
         [] { EXPECT_EQ(DataManager::playerDB.Gem, 40); }},
        {"unknown member in a nested record", DataName::GAME_DB, [](Json& j) { j["adBreakSettingConfig"]["Skin"] = 2; },
         [] { EXPECT_FLOAT_EQ(DataManager::gameDB.adSessionTimeStore.InterstialAdSessionTime, 12.5f); }},
        {"missing member in a nested record", DataName::GAME_DB, [](Json& j) { j["adBreakSettingConfig"].erase("CountDownTime"); },
         [] {
             // The member left out takes its first-run value of 10 instead of zero.
             EXPECT_FLOAT_EQ(DataManager::gameDB.adBreakSettingConfig.CountDownTime, 10.0f);
             // The timer is a different member of the same record, so it shows that one gap does
             // not reset the rest. It was set 600 s ahead and the clock has not moved.
             EXPECT_TRUE(DataManager::gameDB.HasInfiniteEnergyTimer());
         }},
        {"unknown member in a list entry", DataName::BOOSTER_DB, [](Json& j) { j["ListUseBoosterData"][1]["Glow"] = true; },
         [] {
             EXPECT_EQ(DataManager::boosterDB.ListUseBoosterData,
                       (std::vector<BoosterData>{{kuvo::BoosterItemType::Speeberry, 1}, {kuvo::BoosterItemType::Wooway, 2}}));
             EXPECT_EQ(DataManager::boosterDB.BoosterSlotUnlock, 2);
         }},
        {"missing member in a list entry", DataName::BOOSTER_DB, [](Json& j) { j["ListUseBoosterData"][1].erase("Amount"); },
         [] {
             // The entry stays in the list with amount 0. Reading doesn't apply the rule of
             // SetUseBoosterData, which leaves out entries with no amount.
             ASSERT_EQ(DataManager::boosterDB.ListUseBoosterData.size(), 2u);
             EXPECT_EQ(DataManager::boosterDB.ListUseBoosterData[1], BoosterData(kuvo::BoosterItemType::Wooway, 0));
         }},
        {"an older save without a later field", DataName::TUTORIAL_DB, [](Json& j) { j.erase("IsTutorialCompleted"); },
         [] {
             EXPECT_EQ(DataManager::tutorialDB.Step, 3);
             EXPECT_EQ(DataManager::tutorialDB.ListStep, std::vector<int>{2});
         }},
        {"an empty object", DataName::SETTING_DB, [](Json& j) { j = Json::object(); },
         [] { EXPECT_EQ(kuvo::EncodeRecord(DataManager::settingDB), kuvo::EncodeRecord(SettingDB{})); }},
    };
    LoadOnce();
    PlayThrough();
    std::map<std::string_view, std::string> saved;
    for (std::string_view key : DataName::LOAD_ORDER) saved[key] = *StoredText(key);

    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (std::string_view key : DataName::LOAD_ORDER) SetStoredText(key, saved[key]);
        Json edited = Json::parse(saved[c.key]);
        c.edit(edited);
        SetStoredText(c.key, edited.dump());
        // Without this the old values would still be in memory, and the checks for kept content
        // could pass without anything being read.
        DataManager::ResetHolders();
        storage_test::LogCapture log;
        LoadOnce();
        // A tolerated difference must be silent and must not produce a kept copy, which is what
        // separates these cases from an unreadable record.
        EXPECT_EQ(log.Count(LogLevel::Error), 0);
        EXPECT_TRUE(KeptCopies(c.key).empty());
        EXPECT_EQ(StoredText(c.key), edited.dump());   // read as it stands, not rewritten
        c.expectKept();
        for (std::string_view key : DataName::LOAD_ORDER)
            if (key != c.key) {
                // Shows that the edit of one record had no effect on the others.
                EXPECT_EQ(EncodedHolder(key), saved[key]) << key;
            }
    }
}

TEST_P(RecordStoreTest, EachCorruptionIsKeptAsideUnderItsOwnName) {
    LoadOnce();
    // Both corruptions happen at the same fixed moment, so they would share one file or key name.
    // The second gets the suffix -2 instead of overwriting the first, and the order of the list
    // proves that both survive.
    for (const char* damage : {"first damage", "second damage"}) {
        SetStoredText(DataName::SHOP_DB, damage);
        // The first load has already replaced the bad text with a readable record, so each round
        // starts from new damage.
        DataManager::ResetHolders();
        LoadOnce();
    }
    EXPECT_EQ(KeptCopies(DataName::SHOP_DB), (std::vector<std::string>{"first damage", "second damage"}));
    SetStoredText(DataName::TUTORIAL_DB, "{");
    DataManager::ResetHolders();
    LoadOnce();
    // Checked in both modes, because the copies of the tutorial record have to follow it into the
    // preference store.
    EXPECT_EQ(KeptCopies(DataName::TUTORIAL_DB), std::vector<std::string>{"{"});
}

TEST_P(RecordStoreTest, MembersMatchByExactNameFirstThenIgnoringCase) {
    LoadOnce();
    // Names that differ from the expected ones only in case are accepted, both at the top and
    // inside the id.
    SetStoredText(DataName::SETTING_DB,
                  R"({"id":{"part1":0,"Part2":0,"Part3":0,"Part4":0},"sfxvolume":0.5,"MusicVolume":0.25,"isvibration":false})");
    // Id and ID differ in case alone but are two members, one an object and one a text. Without
    // trying the exact name first, one could be filled from the other. The type of character is
    // given by name here, though the record writes it as a number.
    SetStoredText(DataName::PLAYER_DB, R"({"Id":{"Part1":0,"Part2":0,"Part3":0,"Part4":0},"ID":"abc",)"
                  R"("PlayerName":null,"Level":4,"Coin":0,"Gem":0,"Star":0,"Token":0,"Energy":5,"BestScore":0,)"
                  R"("TotalGame":0,"Theme":0,"ListUnlockMap":{"2":[11,12]},"characterItemType":"Grindle",)"
                  R"("TutorialCompleted":false,"DailyRewardDay":0,"LoginDate":null,"LastActiveDate":null,)"
                  R"("GuestID":null,"GoogleAccountID":null,"FacebookAccountID":null,"AppleAccountID":null,)"
                  R"("PlayerID":"ignored"})");
    storage_test::LogCapture log;
    LoadOnce();
    EXPECT_EQ(log.Count(LogLevel::Error), 0);
    EXPECT_FLOAT_EQ(DataManager::settingDB.SFXVolume, 0.5f);
    EXPECT_FLOAT_EQ(DataManager::settingDB.MusicVolume, 0.25f);
    EXPECT_FALSE(DataManager::settingDB.IsVibration);
    EXPECT_EQ(DataManager::playerDB.ID, std::optional<std::string>("abc"));
    // The id comes from ID. The stored PlayerID is written for each record but not read back, so
    // its text has no effect.
    EXPECT_EQ(DataManager::playerDB.PlayerID(), "abc");
    EXPECT_EQ(DataManager::playerDB.Level, 4);
    EXPECT_EQ(DataManager::playerDB.characterItemType, kuvo::CharacterItemType::Grindle);
    // JSON keys are text, so the key 2 has to be turned back into a number before it can be found.
    ASSERT_NE(DataManager::playerDB.ListUnlockMap.Find(2), nullptr);
    EXPECT_EQ(*DataManager::playerDB.ListUnlockMap.Find(2), (std::vector<int>{11, 12}));
}

// The mode appears in the test name, so a failure shows at once which storage was in use.
INSTANTIATE_TEST_SUITE_P(BothModes, RecordStoreTest, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "Files" : "PreferenceStore"; });

// For behaviour that exists only with files, so file mode is fixed instead of being a parameter.
class RecordFileModeTest : public RecordStoreFixture {
protected:
    void SetUp() override {
        RecordStoreFixture::SetUp();
        SaveLoadManager::SetFileMode(true);
    }
};

TEST_F(RecordFileModeTest, EverySaveRewritesItsFile) {
    LoadOnce();
    DataManager::settingDB.SetMusic(0.5f);
    // The second save meets an existing file and must still replace it; 0.75 after reloading
    // proves that it did not stop at the first text.
    DataManager::settingDB.SetMusic(0.75f);
    DataManager::ResetHolders();
    LoadOnce();
    EXPECT_FLOAT_EQ(DataManager::settingDB.MusicVolume, 0.75f);
    // The tutorial record is read back from where it was written.
    DataManager::tutorialDB.SetTutorialCompleted();
    // Dropping the holders makes the flag come from storage. In file mode the tutorial record
    // would be lost if it were written to one place and read from the other.
    DataManager::ResetHolders();
    LoadOnce();
    EXPECT_TRUE(DataManager::tutorialDB.IsTutorialCompleted);
}

TEST_F(RecordFileModeTest, RecordFileThatCantBeReadLeavesTheOthersLoadedAndStartUpGoesOn) {
    LoadOnce();
    DataManager::shopDB.SetKey("gems");
    DataManager::settingDB.SetSFX(0.5f);
    // A folder where the game record's file should be: the read fails outright.
    const std::string gameFile = SaveLoadManager::RecordFileName(DataName::GAME_DB);
    // The file has to go first, because a folder can't be created under a name that is in use.
    ASSERT_TRUE(engine::FileStorage::Delete(gameFile));
    // This differs from a missing file, which is a normal first start. Something is there but
    // can't be read as text, and nothing can be kept aside.
    ASSERT_TRUE(engine::FileStorage::CreateFolder(gameFile));
    DataManager::ResetHolders();

    storage_test::LogCapture log;
    // Also checks that completion is reported once, so a failed read does not leave the start-up
    // waiting.
    LoadOnce();
    // This kind of failure is logged as a warning, unlike unreadable content, which is an error.
    EXPECT_TRUE(log.Has(LogLevel::Warning, "Error Initialize Load Data: "));
    EXPECT_TRUE(DataManager::shopDB.IsHasKey("gems"));
    EXPECT_FLOAT_EQ(DataManager::settingDB.SFXVolume, 0.5f);
    // The record that could not be read keeps its first-run value of 60.
    EXPECT_EQ(DataManager::gameDB.adBreakSettingConfig.AmountGemSkipAd, 60);
}

TEST_F(RecordFileModeTest, DataPathAndForcedWritesFollowTheFileRules) {
    EXPECT_EQ(SaveLoadManager::DataPath("GAME_DB.json"), folder.Path() + "/data/GAME_DB.json");
    // No record has been saved in this test, yet the folder has to exist once a path into it has
    // been given out.
    EXPECT_TRUE(std::filesystem::is_directory(folder.Path() + "/data"));
    storage_test::LogCapture log;
    // A name that leads out of the data folder gets no path.
    EXPECT_EQ(SaveLoadManager::DataPath("../escape.json"), "");
    // The last argument forces the write. Without it a file that exists is left alone and the call
    // still returns true, so true does not prove that the text was written.
    EXPECT_TRUE(SaveLoadManager::SaveDataFile("NOTE", "first", false));
    EXPECT_TRUE(SaveLoadManager::SaveDataFile("NOTE", "second", false));   // exists: kept
    EXPECT_EQ(engine::FileStorage::ReadText("data/NOTE.json"), std::optional<std::string>("first"));
    EXPECT_TRUE(SaveLoadManager::SaveDataFile("NOTE", "third", true));
    EXPECT_EQ(engine::FileStorage::ReadText("data/NOTE.json"), std::optional<std::string>("third"));
    SaveLoadManager::SetFileMode(false);
    // The mode is decisive before force is: with files off the call returns false and the file
    // keeps its third text.
    EXPECT_FALSE(SaveLoadManager::SaveDataFile("NOTE", "fourth", true));     // preference store mode: nothing
    EXPECT_EQ(engine::FileStorage::ReadText("data/NOTE.json"), std::optional<std::string>("third"));
}
