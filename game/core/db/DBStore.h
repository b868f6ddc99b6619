#pragma once
// The preference store of the meta-game records: the level map, the inventory, the daily
// reward and the missions, plus the first-run character flag. It builds each missing record
// from its catalogue, loads them all, runs the new-day checks, and writes a record whole, as
// JSON text, each time it is handed to its setter. It owns its records: each is bound to this
// store (RecordOwner), so a record saves through the store holding it, never through another.
// The DBController component owns one and makes it current when it wakes.
#include "game/core/DBKey.h"
#include "game/core/records/DailyRewardDB.h"
#include "game/core/records/InventoryDB.h"
#include "game/core/records/MissionDB.h"
#include "game/core/records/MapScrollingDB.h"
#include "game/core/records/RecordOwner.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace kuvo {

class DBStore final : public RecordOwner {
public:
    static constexpr std::string_view KEY_FREE_INITIALIZED = DBKey::FREE_INITIALIZED;
    static constexpr std::string_view KEY_MAP_SCROLLING = DBKey::MAP_SCROLLING;
    static constexpr std::string_view KEY_INVENTORY = DBKey::INVENTORY;
    static constexpr std::string_view KEY_DAILY_REWARD = DBKey::DAILY_REWARD;
    static constexpr std::string_view KEY_MISSION = DBKey::MISSION;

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

    // The live store, for the data facade and the mission feeders; null before one is made current.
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
    InventoryDB& INVENTORY() override { return inventory; }
    DailyRewardDB& DAILY_REWARD() { return daily_reward; }
    MissionDB& MISSION() { return mission; }
    void SetMAP_SCROLLING(const MapScrollingDB& record) override;
    void SetINVENTORY(const InventoryDB& record) override;
    void SetDAILY_REWARD(const DailyRewardDB& record);
    void SetMISSION(const MissionDB& record) override;
    const InventoryDataSO* GetInventoryCatalogue() const override { return catalogues.inventoryDataSO; }
    const MissionDataSO* GetMissionCatalogue() const override { return catalogues.missionDataSO; }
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

    // Reads the five keys into the held values, member by member. A text that can't be read as
    // its record is replaced by first-run content (the text is kept aside under
    // "<KEY>.corrupt-<UTC time>"); records are then merged with what the catalogues have gained
    // since they were made.
    void Load();
    void CheckNewDays();
    void CheckLoginNewDayDailyReward();
    void CheckLoginNewDayMission() override;
    // New Daily selection and empty daily counters; saves the mission record.
    void ResetDailyMission();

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
    // The records' link to this store; it dies with the store, so records left behind save nothing.
    std::shared_ptr<RecordOwner> self;
    bool free_initialized = false;
    MapScrollingDB map_scrolling;
    InventoryDB inventory;
    DailyRewardDB daily_reward;
    MissionDB mission;
};

}  // namespace kuvo
