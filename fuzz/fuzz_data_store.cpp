// The data store's outside texts: the stored records and the catalogue files they are built
// from. The first byte picks what the rest of the input replaces:
//   '0' MAP_SCROLLING, '1' INVENTORY, '2' DAILY_REWARD, '3' MISSION, '4' FREE_INITIALIZED: the
//       text under that key of a started game (the other keys hold sound first-run records);
//   '5' items.json, '6' missions.json, '7' daily_reward.json, '8' level_map.json: that file of a
//       copy of the shipped catalogues, used by a started game and then by a first start.
// Other bytes pick by value. The start-up must not crash or throw, must leave every record
// stored as a text that reads back, and the records must then survive a session's use.
#include "engine/core/Clock.h"
#include "engine/core/Debug.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/core/db/DataStoreCatalogues.h"
#include "game/core/db/DBStore.h"
#include "game/core/serialization/RecordJson.h"
#include "fuzz/driver/FuzzSupport.h"

#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>
#include "SourcePaths.h"

namespace fs = std::filesystem;
using namespace kuvo;
using engine::PlayerPrefs;

namespace {

constexpr std::array<std::string_view, 5> KEYS{DBStore::KEY_MAP_SCROLLING, DBStore::KEY_INVENTORY,
                                               DBStore::KEY_DAILY_REWARD, DBStore::KEY_MISSION,
                                               DBStore::KEY_FREE_INITIALIZED};
constexpr std::array<std::string_view, 4> CATALOGUE_FILES{"items.json", "missions.json", "daily_reward.json",
                                                          "level_map.json"};

// 2026-03-14 09:00 UTC; the session below moves it on by a day.
constexpr int64_t START_TICKS = 639'090'756'000'000'000;
int64_t nowTicks = START_TICKS;

void Require(bool condition) {
    if (!condition) std::abort();
}

using fuzz_support::ReadAll;
using fuzz_support::WriteAll;

// What every input starts from; its folder is removed when the program ends.
class Fixture {
public:
    Fixture() {
        engine::Debug::SetStderrLevel(engine::LogLevel::Error);
        engine::Clock::SetUtcNowSource([] { return nowTicks; });
        static const int64_t utcOffset = 0;
        engine::Clock::SetLocalOffsetOverride(&utcOffset);
        LoadDataStoreCatalogues(GAME_CONTENT_DIR, Catalogues);
        fs::create_directories(Folder);
        // The preference store stays in memory: no database file is opened.
        PlayerPrefs::DeleteAll();
        {
            DBStore fresh(Catalogues.View());
            fresh.Initializing();
        }
        for (std::string_view key : KEYS) FirstRunTexts[key] = PlayerPrefs::GetString(key);
    }
    ~Fixture() {
        std::error_code ec;
        fs::remove_all(Folder, ec);
    }
    Fixture(const Fixture&) = delete;
    Fixture& operator=(const Fixture&) = delete;

    DataStoreCatalogues Catalogues;                          // the shipped ones
    std::map<std::string_view, std::string> FirstRunTexts;   // what a fresh start stores
    const fs::path Folder = fs::temp_directory_path() / ("fuzz_data_store-" + std::to_string(::getpid()));
};

Fixture& GetFixture() {
    static Fixture fixture;
    return fixture;
}

template <typename Record> void CheckStored(std::string_view key, const Record& held) {
    Require(PlayerPrefs::HasKey(key));
    Record stored;
    std::string error;
    Require(DecodeRecord(PlayerPrefs::GetString(key), stored, error));
    Require(EncodeRecord(stored) == EncodeRecord(held));
}

void CheckAllStored(DBStore& store) {
    CheckStored(DBStore::KEY_MAP_SCROLLING, store.MAP_SCROLLING());
    CheckStored(DBStore::KEY_INVENTORY, store.INVENTORY());
    CheckStored(DBStore::KEY_DAILY_REWARD, store.DAILY_REWARD());
    CheckStored(DBStore::KEY_MISSION, store.MISSION());
    // The flag is written once the first character is granted; a catalogue without it leaves
    // the flag unset until a later start.
    bool flag = false;
    std::string error;
    if (PlayerPrefs::HasKey(DBStore::KEY_FREE_INITIALIZED))
        Require(store.TryLoadDataByKey(DBStore::KEY_FREE_INITIALIZED, flag, error));
}

// A short session over whatever was loaded: levels won, currencies read, missions checked,
// then the next day's checks.
void PlaySession(DBStore& store) {
    MapScrollingDB& map = store.MAP_SCROLLING();
    (void)map.GetCurrentMapReached();
    (void)map.GetTotalReachedStars();
    for (int32_t level : {-1, 0, 1, 2, 10, 41, 1'000'000}) {
        map.SaveMapLevel(level, 3, [](int) {});
        (void)map.GetLevelDBByIdLevel(level);
        (void)map.GetMapWithMapID(level);
    }

    InventoryDB& inventory = store.INVENTORY();
    for (int raw = 0; raw <= 6; ++raw) (void)inventory.GetCurrency(static_cast<CurrencyItemType>(raw));

    MissionDB& mission = store.MISSION();
    for (int raw = 0; raw <= 5; ++raw) {
        (void)mission.FindMissionTypeDB(static_cast<MissionType>(raw));
        (void)mission.OnCheckClaimMission(static_cast<MissionType>(raw));
    }
    (void)mission.CheckClaimMission();

    DailyRewardDB& daily = store.DAILY_REWARD();
    (void)daily.CurrentDay();
    for (int32_t day : {-1, 0, 1, 7, 1'000}) (void)daily.FindDayRewardWithID(day);

    nowTicks += engine::Clock::TICKS_PER_DAY;
    store.CheckNewDays();
    store.ResetDailyMission();
}

void StartAndPlay(const DBStore::Catalogues& catalogues) {
    nowTicks = START_TICKS;
    {
        DBStore store(catalogues);
        store.Initializing();
        CheckAllStored(store);
        PlaySession(store);
        CheckAllStored(store);
    }
    Require(DBStore::Current() == nullptr);
}

void RestoreFirstRunTexts(const Fixture& fixture) {
    PlayerPrefs::DeleteAll();
    for (const auto& [key, stored] : fixture.FirstRunTexts) PlayerPrefs::SetString(key, stored);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    Fixture& fixture = GetFixture();
    const uint8_t selector = data[0];
    const size_t choices = KEYS.size() + CATALOGUE_FILES.size();
    const size_t index = selector >= '0' && selector <= '8' ? selector - '0' : selector % choices;
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    if (index < KEYS.size()) {
        RestoreFirstRunTexts(fixture);
        PlayerPrefs::SetString(KEYS[index], text);
        StartAndPlay(fixture.Catalogues.View());
        return 0;
    }

    for (std::string_view file : CATALOGUE_FILES)
        WriteAll(fixture.Folder / file, ReadAll(fs::path(GAME_CONTENT_DIR) / file));
    WriteAll(fixture.Folder / CATALOGUE_FILES[index - KEYS.size()], text);
    DataStoreCatalogues catalogues;
    LoadDataStoreCatalogues(fixture.Folder.string(), catalogues);
    (void)ValidateDataStoreCatalogues(catalogues);

    RestoreFirstRunTexts(fixture);
    StartAndPlay(catalogues.View());
    PlayerPrefs::DeleteAll();
    StartAndPlay(catalogues.View());
    return 0;
}
