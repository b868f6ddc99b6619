#pragma once
// The data-store component. When it wakes it reads its catalogues (the authored ones given
// with SetCatalogues, or those of the content folder), makes its DBStore the current one and
// runs the whole start-up synchronously, so everything that wakes later, or runs on a later
// frame, finds the records loaded. It survives scene loads; a second one destroys itself
// without touching the records.
#include "game/core/db/DataStoreCatalogues.h"
#include "game/core/db/DBStore.h"
#include "game/core/singleton/Singleton.h"

#include <memory>

namespace kuvo {

class DBController final : public Singleton<DBController> {
public:
    DBController() { dontDestroyOnLoad = true; }

    void Awake() override;
    void OnDestroy() override;

    // Authored catalogue references; set before the component wakes (they must outlive it).
    void SetCatalogues(const DBStore::Catalogues& authored) { catalogues = authored; }

    // Catalogues of the live store; null when there is none.
    static const MapScrollingDataSO* MapDataSO() { return DBStore::MapDataSO(); }
    static const InventoryDataSO* InvenDataSO() { return DBStore::InvenDataSO(); }
    static const DailyRewardDataSO* DailyDataSO() { return DBStore::DailyDataSO(); }
    static const MissionDataSO* MisDataSO() { return DBStore::MisDataSO(); }

    // The store with the held records; null before this component has woken.
    DBStore* GetStore() const { return store.get(); }
    MapScrollingDB& MAP_SCROLLING() { return store->MAP_SCROLLING(); }
    InventoryDB& INVENTORY() { return store->INVENTORY(); }
    DailyRewardDB& DAILY_REWARD() { return store->DAILY_REWARD(); }
    MissionDB& MISSION() { return store->MISSION(); }
    void SetMAP_SCROLLING(const MapScrollingDB& record) { store->SetMAP_SCROLLING(record); }
    void SetINVENTORY(const InventoryDB& record) { store->SetINVENTORY(record); }
    void SetDAILY_REWARD(const DailyRewardDB& record) { store->SetDAILY_REWARD(record); }
    void SetMISSION(const MissionDB& record) { store->SetMISSION(record); }
    bool FREE_INITIALIZED() const { return store->FREE_INITIALIZED(); }
    void SetFREE_INITIALIZED(bool value) { store->SetFREE_INITIALIZED(value); }

    void CheckNewDays() { store->CheckNewDays(); }
    void CheckLoginNewDayDailyReward() { store->CheckLoginNewDayDailyReward(); }
    void CheckLoginNewDayMission() { store->CheckLoginNewDayMission(); }
    void ResetDailyMission() { store->ResetDailyMission(); }

private:
    DBStore::Catalogues catalogues;
    std::unique_ptr<DataStoreCatalogues> ownCatalogues;   // read from content/ when none were given
    std::unique_ptr<DBStore> store;
};

}  // namespace kuvo
