// The preference store and the record store: a burst of writes with one commit, the start-up
// load of the seven records from a full save, and one record change with its save.
#include "engine/storage/FileStorage.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/core/save/DataManager.h"
#include "game/core/save/SaveLoadManager.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace {

using namespace kuvo::SaveLoadSystem;

// Times both stores against real files in a throwaway temp directory. Each benchmark makes its own
// BenchFolder first, because the stores are reached through static calls and must be pointed at
// that directory before anything is written. The destructor closes the preferences before deleting
// the tree. The two record benchmarks then run FillRecords outside the timed loop, so setup never
// counts.
class BenchFolder {
public:
    BenchFolder() {
        std::string pattern = (std::filesystem::temp_directory_path() / "kuvo-bench-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
        engine::PlayerPrefs::OpenInFolder(path);
        engine::FileStorage::SetRoot(path);
    }
    ~BenchFolder() {
        engine::PlayerPrefs::Close();
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }

private:
    std::string path;
};

// A save of a player well into the game: every record holds content.
void FillRecords() {
    // The record holders are static and outlive a BenchFolder, so whatever an earlier benchmark
    // left in them is cleared before filling.
    DataManager::ResetHolders();
    SaveLoadManager::LoadUserData(nullptr);
    for (int i = 0; i < 40; ++i) DataManager::playerDB.UnlockLevel(i + 1, i / 10 + 1, nullptr);
    DataManager::playerDB.Save();
    std::vector<BoosterData> owned;
    for (const BoosterData& b : BoosterDB::GetDebugBoosterDatas()) owned.emplace_back(b.boosterType, 7);
    DataManager::boosterDB.SetInventoryBoosterData(owned);
    // Index 5 needs GetDebugBoosterDatas to give at least six entries.
    DataManager::boosterDB.SetUseBoosterData({owned[0], owned[3], owned[5]});
    // Thirty calls cycle through twelve names, product_0 to product_11, so the later calls repeat
    // keys that are already set.
    for (int i = 0; i < 30; ++i) DataManager::shopDB.SetKey("product_" + std::to_string(i % 12));
    for (int i = 0; i < 46; ++i) DataManager::analyticDB.AddKeyOnce("AnalyticEvent" + std::to_string(i));
    for (int i = 1; i <= 11; ++i) DataManager::tutorialDB.SetStep(i);
    DataManager::gameDB.SaveInfiniteEnergyTimer(3600.0f);
}

void BM_PlayerPrefs_1000SetStringThenSave(benchmark::State& state) {
    BenchFolder folder;
    const std::string value(200, 'v');
    std::vector<std::string> keys;
    for (int i = 0; i < 1000; ++i) keys.push_back("KEY_" + std::to_string(i));
    for (auto _ : state) {
        for (const std::string& key : keys) engine::PlayerPrefs::SetString(key, value);
        engine::PlayerPrefs::Save();
    }
    // Counts one item per SetString, so the single Save is spread over 1000 writes in the reported
    // rate.
    state.SetItemsProcessed(state.iterations() * 1000);
}
BENCHMARK(BM_PlayerPrefs_1000SetStringThenSave)->Unit(benchmark::kMicrosecond);

void BM_RecordStore_LoadSevenRecordsFromAFullSave(benchmark::State& state) {
    BenchFolder folder;
    FillRecords();
    for (auto _ : state) {
        // The reset is timed together with the load.
        DataManager::ResetHolders();
        SaveLoadManager::LoadUserData(nullptr);
        benchmark::DoNotOptimize(DataManager::tutorialDB.Step);
    }
}
BENCHMARK(BM_RecordStore_LoadSevenRecordsFromAFullSave)->Unit(benchmark::kMicrosecond);

void BM_RecordStore_OneMutationWithItsSave(benchmark::State& state) {
    BenchFolder folder;
    FillRecords();
    // FillRecords has already set product_3 (at i = 3, 15 and 27), so every timed call repeats a
    // known key.
    for (auto _ : state) DataManager::shopDB.SetKey("product_3");
}
BENCHMARK(BM_RecordStore_OneMutationWithItsSave)->Unit(benchmark::kMicrosecond);

}  // namespace
