#include "game/core/db/DBController.h"

#include "engine/core/Application.h"

namespace kuvo {

void DBController::Awake() {
    Singleton::Awake();
    if (IsDuplicate()) return;   // the first data store keeps the records; this one only goes
    if (catalogues.mapScrollingDataSO == nullptr && catalogues.inventoryDataSO == nullptr &&
        catalogues.dailyRewardDataSO == nullptr && catalogues.missionDataSO == nullptr) {
        ownCatalogues = std::make_unique<DataStoreCatalogues>();
        LoadDataStoreCatalogues(engine::Application::ContentPath(), *ownCatalogues);
        catalogues = ownCatalogues->View();
    }
    store = std::make_unique<DBStore>(catalogues);
    store->Initializing();
}

void DBController::OnDestroy() {
    // The store unregisters itself as it goes; a duplicate never had one.
    store.reset();
}

}  // namespace kuvo
