// The data store of the meta-game records: the start-up load of its five keys from a full
// save, and one record change with its save.
#include "engine/core/Application.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/core/db/DataStoreCatalogues.h"
#include "game/missions/MissionProgressHandler.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include "SourcePaths.h"

namespace {

using namespace kuvo;

// Times loading the meta-game records from saved preferences, and changing one record with an
// occasional save. PrefsBenchFolder opens the preferences in a new temporary folder and is
// declared before any store, so that it is destroyed after them. FillStore writes a full save
// through one store; the load benchmark then opens a new store per iteration, while the change
// benchmark keeps using the filled one.
class PrefsBenchFolder {
public:
    PrefsBenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kuvo-prefs-bench-XXXXXX").string();
        // mkdtemp overwrites the X characters in place, so the pattern has to be a writable
        // string.
        path = ::mkdtemp(pattern.data());
        engine::PlayerPrefs::OpenInFolder(path);
    }
    ~PrefsBenchFolder() {
        // The current store is unset before the preferences close, and the folder is deleted only
        // after that.
        DBStore::SetCurrent(nullptr);
        engine::PlayerPrefs::Close();
        // With an error code, remove_all reports a failed deletion without throwing, which matters
        // in a destructor.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }

private:
    std::string path;
};

const DataStoreCatalogues& Catalogues() {
    // Loaded on the first call, which both benchmarks make before their timed loops, so reading
    // the catalogues is not measured.
    static DataStoreCatalogues catalogues = [] {
        DataStoreCatalogues loaded;
        LoadDataStoreCatalogues(GAME_CONTENT_DIR, loaded);
        return loaded;
    }();
    return catalogues;
}

// A player well into the game: every level won, every item owned, counters for every kind.
void FillStore(DBStore& store) {
    store.Initializing();
    // The second argument cycles through 2, 3 and 1 for levels 1, 2 and 3.
    for (int level = 1; level <= 40; ++level) store.MAP_SCROLLING().SaveMapLevel(level, 1 + level % 3, nullptr);
    InventoryDB& inventory = store.INVENTORY();
    for (auto& item : inventory.BoosterItemDB.LstItem) item.Amount = 12;
    for (auto& item : inventory.ShardItemDB.LstItem) item.Amount = 25;
    for (auto& chest : inventory.ChestItemDB.LstItem)
        for (auto& reward : chest.LstRewardChestDB) reward.OpenedAmount = 3;
    // The loops above change the records in place, so one save after them covers all three lists.
    inventory.Save();
    for (int i = 1; i <= 20; ++i) MissionProgressHandler::AddCollected(static_cast<EnemyType>(i), 40);
    for (int i = 1; i <= 7; ++i) MissionProgressHandler::AddCollected(static_cast<BossType>(i), 2);
    for (int i = 1; i <= 9; ++i) MissionProgressHandler::AddUsed(static_cast<BoosterItemType>(i), 3);
    engine::PlayerPrefs::Save();
}

void BM_PrefsStoreStartUpLoad(benchmark::State& state) {
    PrefsBenchFolder folder;
    {
        // This store is gone before timing starts, so the timed stores depend on what it saved.
        DBStore filler(Catalogues().View());
        FillStore(filler);
    }
    for (auto _ : state) {
        DBStore store(Catalogues().View());
        store.Initializing();
        benchmark::DoNotOptimize(store.INVENTORY().CurrencyItemDB.LstItem.size());
    }
}
BENCHMARK(BM_PrefsStoreStartUpLoad)->Unit(benchmark::kMicrosecond);

void BM_PrefsStoreMutationWithSave(benchmark::State& state) {
    PrefsBenchFolder folder;
    DBStore store(Catalogues().View());
    FillStore(store);
    int frame = 0;
    for (auto _ : state) {
        MissionProgressHandler::AddCollected(CurrencyItemType::Gem, 1);   // rewrites the whole mission record
        // The first commit comes with change 60, so its cost is spread over 60 iterations.
        if (++frame % 60 == 0) engine::PlayerPrefs::Save();                // the frame commit, now and then
    }
}
BENCHMARK(BM_PrefsStoreMutationWithSave)->Unit(benchmark::kMicrosecond);

}  // namespace
