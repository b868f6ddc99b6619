/*
 * Fills the held records in two passes at start-up: keys absent from PlayerPrefs are first written
 * with first-run content, then Load reads all of them back, so a first start and a later one
 * follow the same path. Load replaces what can't be decoded, merges catalogue additions and
 * settles the free character, and the new-day checks then work on the loaded records. Setters keep
 * a record and save it through SaveText, which tells the write observer. The current store and the
 * observer are shared by the whole process, and Initializing makes its own store current before it
 * builds a record.
 */
#include "game/core/db/DBStore.h"

#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/core/records/TickDate.h"
#include "game/core/serialization/RecordJson.h"
#include "game/core/serialization/UnreadableRecord.h"

#include <algorithm>
#include <cctype>

namespace kuvo {

using engine::Debug;
using engine::PlayerPrefs;

namespace {

// Not owned: SetCurrent keeps the raw pointer, and the destructor of the current store sets it
// back to null.
DBStore* currentStore = nullptr;
DBStore::WriteObserver writeObserver;

// The size test must come first: std::equal walks b for the length of a, and would read past the
// end of a shorter b.
bool EqualsIgnoreCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // std::tolower is undefined for negative values other than EOF, and a plain char
               // may be negative, so both go through unsigned char.
               return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
           });
}

// Moves the ends of the view inwards and copies nothing, so the result points into the caller's
// text and must not outlive it. A text of blanks ends as an empty view.
std::string_view Trim(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    return text;
}

template <typename Record> bool TryLoadRecord(std::string_view key, Record& out, std::string& error) {
    // Tested first so that an absent record gets its own reason instead of a decoding error.
    if (!PlayerPrefs::HasKey(key)) {
        error = "key is absent";
        return false;
    }
    return DecodeRecord(PlayerPrefs::GetString(key), out, error);
}

// Unlocks and selects the first Vorla entry. False when the inventory has none.
bool GiveFirstCharacter(InventoryDB& inventory, bool& newlyUnlocked) {
    for (CharacterItemDB& character : inventory.CharacterItemDB.LstItem) {
        if (character.CharacterType != CharacterItemType::Vorla) continue;
        // Read before Unlock is set, since afterwards a first unlock could not be told from a
        // repeated one. On a repeat it is false, and GrantFreeCharacter then adds no mission
        // progress.
        newlyUnlocked = !character.Unlock;
        character.Unlock = true;
        character.Amount = 1;
        inventory.CharSelectedDB = {InventoryType::CharacterItem, character.CharacterType, character.GroupType};
        return true;
    }
    return false;
}

}  // namespace

// The shared pointer's deleter does nothing, because the store is not its to free. It exists so
// that the weak links given to the records can tell when the store is gone.
DBStore::DBStore(Catalogues catalogues)
    : catalogues(catalogues), self(static_cast<RecordOwner*>(this), [](RecordOwner*) {}) {
    // The held records stay bound to this store whatever is later assigned into them.
    const RecordOwnerLink link{std::weak_ptr<RecordOwner>(self)};
    map_scrolling.SetOwner(link);
    inventory.SetOwner(link);
    mission.SetOwner(link);
}

DBStore::~DBStore() {
    // A store that is no longer the current one must not clear the pointer to its successor.
    if (currentStore == this) currentStore = nullptr;
}

DBStore* DBStore::Current() { return currentStore; }
void DBStore::SetCurrent(DBStore* store) { currentStore = store; }
void DBStore::SetWriteObserver(WriteObserver observer) { writeObserver = std::move(observer); }

const MapScrollingDataSO* DBStore::MapDataSO() { return currentStore ? currentStore->catalogues.mapScrollingDataSO : nullptr; }
const InventoryDataSO* DBStore::InvenDataSO() { return currentStore ? currentStore->catalogues.inventoryDataSO : nullptr; }
const DailyRewardDataSO* DBStore::DailyDataSO() { return currentStore ? currentStore->catalogues.dailyRewardDataSO : nullptr; }
const MissionDataSO* DBStore::MisDataSO() { return currentStore ? currentStore->catalogues.missionDataSO : nullptr; }

// ---- start-up -----------------------------------------------------------------------------

void DBStore::Initializing() {
    // The records save through the current store; the one starting up is the live one.
    SetCurrent(this);
    // Start-up goes on after this message: the Build methods return default content for a null
    // catalogue, and Load skips that catalogue's merge.
    if (catalogues.mapScrollingDataSO == nullptr || catalogues.inventoryDataSO == nullptr ||
        catalogues.dailyRewardDataSO == nullptr || catalogues.missionDataSO == nullptr)
        Debug::LogError("Error: the data store is missing a catalogue; its records start empty");

    // These tell the flag step below which records this run has just built and already holds, so
    // that it doesn't load them again.
    bool builtInventory = false;
    bool builtMission = false;
    // CheckDependency calls the lambda before it returns, so the lambdas here may hold references
    // to locals.
    CheckDependency(KEY_MAP_SCROLLING, [&](std::string_view) { SetMAP_SCROLLING(BuildMapScrolling()); });
    CheckDependency(KEY_INVENTORY, [&](std::string_view) {
        SetINVENTORY(BuildInventory());
        builtInventory = true;
    });
    CheckDependency(KEY_DAILY_REWARD, [&](std::string_view) { SetDAILY_REWARD(BuildDailyReward()); });
    CheckDependency(KEY_MISSION, [&](std::string_view) {
        SetMISSION(BuildMission());
        builtMission = true;
    });
    // Comes after the inventory and mission checks because the grant edits both held records.
    CheckDependency(KEY_FREE_INITIALIZED, [&](std::string_view) {
        // An earlier start may have written the records but not the flag: grant on what is stored.
        if (!builtInventory) LoadRecord(KEY_INVENTORY, inventory, [this] { return BuildInventory(); });
        if (!builtMission) LoadRecord(KEY_MISSION, mission, [this] { return BuildMission(); });
        GrantFreeCharacter();
    });

    // Runs on a first start too. If the grant above found no Vorla entry, the flag is still absent
    // and Load tries once more after its merges.
    Load();
    // Must follow Load: before it, a record that was already stored may still be empty in memory,
    // and saving a renewal of it would overwrite the player's data.
    CheckLoginNewDayDailyReward();
    CheckLoginNewDayMission();
}

// Works on the held inventory and missions, so both must be built or loaded first. Without a Vorla
// entry it leaves the flag alone, and a later start tries again.
void DBStore::GrantFreeCharacter() {
    bool newlyUnlocked = false;
    if (!GiveFirstCharacter(inventory, newlyUnlocked)) {
        Debug::LogError("Can't find CharacterItemDB Vorla: the first character is not granted yet");
        return;
    }
    if (newlyUnlocked)
        mission.AddProgressDB(1, QuestType::Collected, CollectionType::Character, CollectionLoginType::None,
                              CollectionLevelType::None, CurrencyItemType::None, BoosterItemType::None,
                              ChestItemType::None, GroupCharacterType::Vorla, BossType::None, EnemyType::None);
    // The inventory is handed over before the flag. If the flag is then lost, the next start finds
    // the character unlocked and adds no progress for it.
    SetINVENTORY(inventory);
    SetFREE_INITIALIZED(true);
}

// Decodes into a separate record, so a text that fails half-way leaves no half-read data in the
// held one. On failure the result of build is held and saved at once, so the next start has a
// record to read.
template <typename Record, typename Build> void DBStore::LoadRecord(std::string_view key, Record& held, Build build) {
    std::string error;
    Record loaded;
    if (TryLoadRecord(key, loaded, error)) {
        held = std::move(loaded);
        return;
    }
    // The report takes the stored text, so it must run before the Save below replaces that text.
    if (PlayerPrefs::HasKey(key))
        ReportUnreadableText(RecordPlace::PreferenceStore, key, PlayerPrefs::GetString(key), std::string(key) + " record",
                             error, "it starts again from its first-run content");
    else
        Debug::LogErrorFormat("Error: the stored {} record is missing; it starts again from its first-run content", key);
    held = build();
    Save(key, held);
}

void DBStore::Load() {
    std::string error;
    bool flag = false;
    if (TryLoadDataByKey(KEY_FREE_INITIALIZED, flag, error)) {
        free_initialized = flag;
    } else {
        if (PlayerPrefs::HasKey(KEY_FREE_INITIALIZED))
            ReportUnreadableText(RecordPlace::PreferenceStore, KEY_FREE_INITIALIZED,
                                 PlayerPrefs::GetString(KEY_FREE_INITIALIZED),
                                 std::string(KEY_FREE_INITIALIZED) + " flag", error, "the first character is checked again");
        else
            Debug::LogErrorFormat("Error: the stored {} flag is missing; the first character is checked again",
                                  KEY_FREE_INITIALIZED);
        // Set back explicitly: with an old true left here, the grant below would be skipped and
        // SetFREE_INITIALIZED would ignore the new value.
        free_initialized = false;
    }

    bool rebuiltInventory = false;
    LoadRecord(KEY_MAP_SCROLLING, map_scrolling, [this] { return BuildMapScrolling(); });
    LoadRecord(KEY_INVENTORY, inventory, [&] {
        // LoadRecord calls this builder only when the stored inventory could not be used, so the
        // flag marks exactly that case.
        rebuiltInventory = true;
        return BuildInventory();
    });
    LoadRecord(KEY_DAILY_REWARD, daily_reward, [this] { return BuildDailyReward(); });
    LoadRecord(KEY_MISSION, mission, [this] { return BuildMission(); });

    // Content added to the catalogues since these records were made.
    if (catalogues.mapScrollingDataSO && MergeMapScrollingCatalogue(map_scrolling, *catalogues.mapScrollingDataSO))
        SetMAP_SCROLLING(map_scrolling);
    // The merges run before the grant below, so a first character that the catalogue has just
    // gained can be granted in the same start. A record is written again only when its merge
    // returns true.
    if (catalogues.inventoryDataSO && inventory.MergeCatalogue(*catalogues.inventoryDataSO)) SetINVENTORY(inventory);
    if (catalogues.dailyRewardDataSO && MergeDailyRewardCatalogue(daily_reward, *catalogues.dailyRewardDataSO))
        SetDAILY_REWARD(daily_reward);
    if (catalogues.missionDataSO && mission.MergeCatalogue(*catalogues.missionDataSO)) SetMISSION(mission);

    if (!free_initialized) {
        GrantFreeCharacter();
    } else if (rebuiltInventory) {
        // A rebuilt inventory must still hold a playable character.
        bool newlyUnlocked = false;
        // The value of newlyUnlocked is ignored here: the stored flag says the first character was
        // granted before, so it is not counted again in the missions.
        if (GiveFirstCharacter(inventory, newlyUnlocked)) SetINVENTORY(inventory);
    }
}

// ---- new-day checks -----------------------------------------------------------------------

void DBStore::CheckNewDays() {
    CheckLoginNewDayDailyReward();
    CheckLoginNewDayMission();
}

void DBStore::CheckLoginNewDayDailyReward() {
    if (daily_reward.ApplyNewDay(engine::Clock::UtcNowTicks())) SetDAILY_REWARD(daily_reward);
}

void DBStore::CheckLoginNewDayMission() {
    const int64_t now = engine::Clock::UtcNowTicks();
    // Compares UTC dates, not elapsed time: a renewal at 23:50 and a check at 00:10 the next day
    // renew again, while 10:00 and 20:00 on one day don't.
    if (!IsLaterUtcDate(now, mission.Ticks)) return;
    // One write for the whole renewal: a crash can't leave the new date with yesterday's quests.
    mission.Ticks = now;
    // Must come before the login is counted, because it clears the daily counters.
    // ResetDailyMission is not used, as it would write the record before the login is in it.
    ResetDailySelection();
    mission.AddProgressDB(1, QuestType::Collected, CollectionType::Login, CollectionLoginType::Login,
                          CollectionLevelType::None, CurrencyItemType::None, BoosterItemType::None,
                          ChestItemType::None, GroupCharacterType::None, BossType::None, EnemyType::None);
}

void DBStore::ResetDailyMission() {
    ResetDailySelection();
    SetMISSION(mission);
}

// Changes the held mission record without saving it, so that a caller can add more changes before
// the write.
void DBStore::ResetDailySelection() {
    MissionTypeDB* daily = mission.GetMissionTypeDB(MissionType::Daily);
    if (daily == nullptr) {
        mission.LstMissionTypeDB.emplace_back(MissionType::Daily);
        // Taken after the insertion, so that the pointer names the entry inside the list.
        daily = &mission.LstMissionTypeDB.back();
    }
    // Only the daily counters go; LstTotalProgressDB is kept.
    mission.LstDailyProgressDB.clear();
    const MissionTypeDataSO* dailySO =
        catalogues.missionDataSO != nullptr ? catalogues.missionDataSO->GetMissionTypeSO(MissionType::Daily) : nullptr;
    // Emptied before the catalogue is tested, so a missing daily catalogue gives a day without
    // quests instead of yesterday's.
    daily->LstQuest.clear();
    const CurrencyItemDB* star = inventory.GetCurrency(CurrencyItemType::Star);
    // An inventory without a Star entry counts as 0 stars.
    const int32_t stars = star != nullptr ? star->Amount : 0;
    if (dailySO == nullptr) {
        Debug::LogError("Can't find MissionTypeDataSO Daily: no daily quests today");
        return;
    }
    // The mission catalogue can't be null here, since dailySO was found through it.
    daily->LstQuest = SelectDailyQuests(*dailySO, catalogues.missionDataSO->amountDailyRandom, stars);
}

// ---- first-run content --------------------------------------------------------------------

MapScrollingDB DBStore::BuildMapScrolling() const {
    if (catalogues.mapScrollingDataSO == nullptr) {
        MapScrollingDB empty;
        // Level 1 counts as reached even when there is no map to show.
        empty.MaxLevelReached = 1;
        return empty;
    }
    return BuildFirstRunMapScrolling(*catalogues.mapScrollingDataSO);
}

InventoryDB DBStore::BuildInventory() const {
    if (catalogues.inventoryDataSO == nullptr) return InventoryDB();
    return BuildFirstRunInventory(*catalogues.inventoryDataSO, engine::Clock::UtcNowTicks());
}

DailyRewardDB DBStore::BuildDailyReward() const {
    if (catalogues.dailyRewardDataSO == nullptr) return DailyRewardDB();
    return BuildFirstRunDailyReward(*catalogues.dailyRewardDataSO);
}

MissionDB DBStore::BuildMission() const {
    if (catalogues.missionDataSO == nullptr) return MissionDB();
    return BuildFirstRunMission(*catalogues.missionDataSO);
}

// ---- held records -------------------------------------------------------------------------

void DBStore::SetMAP_SCROLLING(const MapScrollingDB& record) {
    // Load and others change the held record in place and pass it back in; the address test then
    // skips a copy onto itself and goes straight to the write.
    if (&record != &map_scrolling) map_scrolling = record;
    Save(KEY_MAP_SCROLLING, map_scrolling);
}
void DBStore::SetINVENTORY(const InventoryDB& record) {
    if (&record != &inventory) inventory = record;
    Save(KEY_INVENTORY, inventory);
}
void DBStore::SetDAILY_REWARD(const DailyRewardDB& record) {
    if (&record != &daily_reward) daily_reward = record;
    Save(KEY_DAILY_REWARD, daily_reward);
}
void DBStore::SetMISSION(const MissionDB& record) {
    if (&record != &mission) mission = record;
    Save(KEY_MISSION, mission);
}
// While the flag is false, a call with false still writes "False". The key then exists, so the
// next start skips the flag step in Initializing and leaves the grant to Load.
void DBStore::SetFREE_INITIALIZED(bool value) {
    if (free_initialized) return;
    free_initialized = value;
    Save(KEY_FREE_INITIALIZED, value);
}

// ---- generic store operations -------------------------------------------------------------

void DBStore::SaveText(std::string_view key, const std::string& text) {
    PlayerPrefs::SetString(key, text);
    if (writeObserver) writeObserver(key);
}

void DBStore::Save(std::string_view key, bool value) { SaveText(key, value ? "True" : "False"); }
void DBStore::Save(std::string_view key, const MapScrollingDB& value) { SaveText(key, EncodeRecord(value)); }
void DBStore::Save(std::string_view key, const InventoryDB& value) { SaveText(key, EncodeRecord(value)); }
void DBStore::Save(std::string_view key, const DailyRewardDB& value) { SaveText(key, EncodeRecord(value)); }
void DBStore::Save(std::string_view key, const MissionDB& value) { SaveText(key, EncodeRecord(value)); }

bool DBStore::TryLoadDataByKey(std::string_view key, bool& out, std::string& error) const {
    if (!PlayerPrefs::HasKey(key)) {
        error = "key is absent";
        return false;
    }
    // Kept in a named local because Trim returns a view into it.
    const std::string text = PlayerPrefs::GetString(key);
    const std::string_view value = Trim(text);
    // Case and outer blanks don't matter: " true " reads as true, while "1" or an empty text is an
    // error and leaves out as it was.
    if (EqualsIgnoreCase(value, "True")) out = true;
    else if (EqualsIgnoreCase(value, "False")) out = false;
    else {
        error = "text is not True or False";
        return false;
    }
    return true;
}

bool DBStore::TryLoadDataByKey(std::string_view key, MapScrollingDB& out, std::string& error) const {
    return TryLoadRecord(key, out, error);
}
bool DBStore::TryLoadDataByKey(std::string_view key, InventoryDB& out, std::string& error) const {
    return TryLoadRecord(key, out, error);
}
bool DBStore::TryLoadDataByKey(std::string_view key, DailyRewardDB& out, std::string& error) const {
    return TryLoadRecord(key, out, error);
}
bool DBStore::TryLoadDataByKey(std::string_view key, MissionDB& out, std::string& error) const {
    return TryLoadRecord(key, out, error);
}

void DBStore::CheckDependency(std::string_view key, const std::function<void(std::string_view)>& onComplete) const {
    // Only presence is tested. An unreadable text counts as present here and is dealt with by
    // Load.
    if (!PlayerPrefs::HasKey(key) && onComplete) onComplete(key);
}

}  // namespace kuvo
