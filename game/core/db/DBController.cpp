#include "game/core/db/DBController.h"

#include "engine/core/Application.h"

namespace kuvo {

void DBController::OnSingletonAwake() {
    PersistentSingleton<DBController>::OnSingletonAwake();
    if (catalogues.mapScrollingDataSO == nullptr && catalogues.inventoryDataSO == nullptr &&
        catalogues.dailyRewardDataSO == nullptr && catalogues.missionDataSO == nullptr) {
        ownCatalogues = std::make_unique<DataStoreCatalogues>();
        LoadDataStoreCatalogues(engine::Application::ContentPath(), *ownCatalogues);
        catalogues = ownCatalogues->View();
    }
    store = std::make_unique<DBStore>(catalogues);
    store->Initializing();
}

void DBController::OnSingletonDestroy() {
    // The store unregisters itself as it goes.
    store.reset();
}

}  // namespace kuvo
