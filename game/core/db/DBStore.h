#pragma once
// The preference store of the meta-game records: the level map, the inventory, the daily
// reward and the missions, plus the first-run character flag. It builds each missing record
// from its catalogue, loads them all, runs the new-day checks, and writes a record whole, as
// JSON text, each time it is handed to its setter. The DBController component owns one and
// makes it current when it wakes; records reach the current store to save themselves.
#include "game/core/records/DailyRewardDB.h"
#include "game/core/records/InventoryDB.h"
#include "game/core/records/MissionDB.h"
#include "game/core/records/MapScrollingDB.h"

#include <functional>
#include <string>
#include <string_view>

namespace kuvo {

class DBStore {
public:
    static constexpr std::string_view KEY_FREE_INITIALIZED = "FREE_INITIALIZED";
    static constexpr std::string_view KEY_MAP_SCROLLING = "MAP_SCROLLING";
    static constexpr std::string_view KEY_INVENTORY = "INVENTORY";
    static constexpr std::string_view KEY_DAILY_REWARD = "DAILY_REWARD";
    static constexpr std::string_view KEY_MISSION = "MISSION";

    // The authored catalogues the records are built from; they must outlive the store.
    struct Catalogues {
        const MapScrollingDataSO* mapScrollingDataSO = nullptr;
        const InventoryDataSO* inventoryDataSO = nullptr;
        const DailyRewardDataSO* dailyRewardDataSO = nullptr;
        const MissionDataSO* missionDataSO = nullptr;
    };

    explicit DBStore(Catalogues catalogues);
    ~DBStore();
    DBStore(const DBStore&) = delete;
    DBStore& operator=(const DBStore&) = delete;

    // The store the records save through; null before one is made current.
    static DBStore* Current();
    static void SetCurrent(DBStore* store);

    // Told the key of every write this store makes (tests and diagnostics); empty to remove.
    using WriteObserver = std::function<void(std::string_view key)>;
    static void SetWriteObserver(WriteObserver observer);

    // Catalogues of the current store; null when there is none.
    static const MapScrollingDataSO* MapDataSO();
    static const InventoryDataSO* InvenDataSO();
    static const DailyRewardDataSO* DailyDataSO();
    static const MissionDataSO* MisDataSO();

    // The whole start-up: first-run records for missing keys, Load, then both new-day checks.
    void Initializing();

    // Held records. A setter keeps the given record as the held one and writes it at once.
    MapScrollingDB& MAP_SCROLLING() { return map_scrolling; }
    InventoryDB& INVENTORY() { return inventory; }
    DailyRewardDB& DAILY_REWARD() { return daily_reward; }
    MissionDB& MISSION() { return mission; }
    void SetMAP_SCROLLING(const MapScrollingDB& record);
    void SetINVENTORY(const InventoryDB& record);
    void SetDAILY_REWARD(const DailyRewardDB& record);
    void SetMISSION(const MissionDB& record);
    bool FREE_INITIALIZED() const { return free_initialized; }
    // Write-once: does nothing once the flag is true.
    void SetFREE_INITIALIZED(bool value);

    // Generic store operations. Scalars are stored as their plain text ("True"/"False" for a
    // boolean), records as their JSON text. Writes are committed by the platform's frame commit.
    void Save(std::string_view key, bool value);
    void Save(std::string_view key, const MapScrollingDB& value);
    void Save(std::string_view key, const InventoryDB& value);
    void Save(std::string_view key, const DailyRewardDB& value);
    void Save(std::string_view key, const MissionDB& value);

    // Reads the record under `key` into `out`. False, with `out` untouched and the reason in
    // `error`, when the key is absent or its text is not a whole record.
    bool TryLoadDataByKey(std::string_view key, bool& out, std::string& error) const;
    bool TryLoadDataByKey(std::string_view key, MapScrollingDB& out, std::string& error) const;
    bool TryLoadDataByKey(std::string_view key, InventoryDB& out, std::string& error) const;
    bool TryLoadDataByKey(std::string_view key, DailyRewardDB& out, std::string& error) const;
    bool TryLoadDataByKey(std::string_view key, MissionDB& out, std::string& error) const;

    // Runs onComplete(key) when the key is absent from the preference store.
    void CheckDependency(std::string_view key, const std::function<void(std::string_view)>& onComplete) const;

    // Reads the five keys into the held values. A record that can't be read is replaced by
    // its first-run content (the unreadable text is kept under "<KEY>.corrupt"); records are
    // then merged with what the catalogues have gained since they were made.
    void Load();
    void CheckNewDays();
    void CheckLoginNewDayDailyReward();
    void CheckLoginNewDayMission();
    // New Daily selection and empty daily counters; saves the mission record.
    void ResetDailyMission();

    static constexpr std::string_view CORRUPT_SUFFIX = ".corrupt";

private:
    MapScrollingDB BuildMapScrolling() const;
    InventoryDB BuildInventory() const;
    DailyRewardDB BuildDailyReward() const;
    MissionDB BuildMission() const;
    void GrantFreeCharacter();
    void ResetDailySelection();
    template <typename Record, typename Build>
    void LoadRecord(std::string_view key, Record& held, Build build);
    void SaveText(std::string_view key, const std::string& text);

    Catalogues catalogues;
    bool free_initialized = false;
    MapScrollingDB map_scrolling;
    InventoryDB inventory;
    DailyRewardDB daily_reward;
    MissionDB mission;
};

// Record text forms, shared with the tests and benchmarks.
std::string ToJsonText(const MapScrollingDB& record);
std::string ToJsonText(const InventoryDB& record);
std::string ToJsonText(const DailyRewardDB& record);
std::string ToJsonText(const MissionDB& record);
bool FromJsonText(std::string_view text, MapScrollingDB& out, std::string& error);
bool FromJsonText(std::string_view text, InventoryDB& out, std::string& error);
bool FromJsonText(std::string_view text, DailyRewardDB& out, std::string& error);
bool FromJsonText(std::string_view text, MissionDB& out, std::string& error);

}  // namespace kuvo
