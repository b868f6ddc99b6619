// The record store's stored texts: the input is the text kept under one record's key, in the
// preference store or in its record file. The first byte picks the record and the storage:
// '0'..'6' a key of the load order in the preference store, 'a'..'g' the same in file mode,
// any other byte both at once by its value. Loading must never throw, must run its callback
// once, and must leave every record stored as a text that reads back to the same record.
#include "engine/core/Debug.h"
#include "engine/storage/FileStorage.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/core/save/DataManager.h"
#include "game/core/save/DataName.h"
#include "game/core/save/SaveLoadManager.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <string_view>

namespace fs = std::filesystem;
using namespace kuvo;
using namespace kuvo::SaveLoadSystem;

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

// The data folder of this run, removed when the program ends. The preference store stays in
// memory: no database file is opened.
class ScratchFolder {
public:
    ScratchFolder() {
        engine::Debug::SetStderrLevel(engine::LogLevel::Error);
        engine::FileStorage::SetRoot(Path.string());
    }
    ~ScratchFolder() {
        std::error_code ec;
        fs::remove_all(Path, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const fs::path Path = fs::temp_directory_path() / ("fuzz_records-" + std::to_string(::getpid()));
};

void SetUpOnce() { static const ScratchFolder folder; }

void ResetStorage() {
    engine::PlayerPrefs::DeleteAll();
    engine::PlayerPrefs::Save();
    std::error_code ec;
    fs::remove_all(fs::path(engine::FileStorage::GetRoot()) / "data", ec);
    DataManager::ResetHolders();
}

template <class F> void ForEachRecord(F&& f) {
    f(DataName::PLAYER_DB, DataManager::playerDB);
    f(DataName::BOOSTER_DB, DataManager::boosterDB);
    f(DataName::SETTING_DB, DataManager::settingDB);
    f(DataName::GAME_DB, DataManager::gameDB);
    f(DataName::SHOP_DB, DataManager::shopDB);
    f(DataName::ANALYTIC_DB, DataManager::analyticDB);
    f(DataName::TUTORIAL_DB, DataManager::tutorialDB);
}

std::string StoredText(std::string_view key, bool fileMode) {
    if (fileMode && key != DataName::TUTORIAL_DB) {
        std::string text;
        Require(engine::FileStorage::TryReadText(SaveLoadManager::RecordFileName(key), text)
                == engine::FileStorage::ReadStatus::Ok);
        return text;
    }
    Require(engine::PlayerPrefs::HasKey(key));
    return engine::PlayerPrefs::GetString(key);
}

// What was loaded is written again as the same text, and that text reads back to it.
template <class T> void CheckRoundTrip(const T& record) {
    const std::string text = EncodeRecord(record);
    T again{};
    std::string problem;
    Require(DecodeRecord(text, again, problem));
    Require(EncodeRecord(again) == text);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    SetUpOnce();
    ResetStorage();

    const uint8_t selector = data[0];
    size_t keyIndex = selector % DataName::LOAD_ORDER.size();
    bool fileMode = (selector & 1) != 0;
    if (selector >= '0' && selector <= '6') { keyIndex = selector - '0'; fileMode = false; }
    if (selector >= 'a' && selector <= 'g') { keyIndex = selector - 'a'; fileMode = true; }
    const std::string_view key = DataName::LOAD_ORDER[keyIndex];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    SaveLoadManager::SetFileMode(fileMode);
    if (fileMode && key != DataName::TUTORIAL_DB) {
        engine::FileStorage::CreateFolder("data");
        Require(engine::FileStorage::WriteText(SaveLoadManager::RecordFileName(key), text));
    } else {
        engine::PlayerPrefs::SetString(key, text);
    }

    int callbacks = 0;
    SaveLoadManager::LoadUserData([&] { ++callbacks; });
    Require(callbacks == 1);

    ForEachRecord([&](std::string_view k, auto& holder) {
        using Record = std::remove_reference_t<decltype(holder)>;
        Record stored{};
        std::string problem;
        Require(DecodeRecord(StoredText(k, fileMode), stored, problem));
        Require(EncodeRecord(stored) == EncodeRecord(holder));
        CheckRoundTrip(holder);
    });

    // Readers of fields inside the loaded records.
    (void)DataManager::playerDB.PlayerID();
    (void)DataManager::gameDB.HasInfiniteEnergyTimer();
    (void)DataManager::gameDB.GetInfiniteEnergyTimer();
    DataManager::gameDB.SaveInfiniteEnergyTimer(60.0f);
    Require(DataManager::gameDB.HasInfiniteEnergyTimer());

    // The plain reader of a stored value, and the ad configuration texts handed to the game
    // record from outside.
    (void)DataManager::GetData<int>(key);
    (void)DataManager::GetData<float>(key);
    (void)DataManager::GetData<bool>(key);
    (void)DataManager::GetData<std::string>(key);
    GameDB& game = DataManager::gameDB;
    game.SaveAdBreakSettingConfig(text);
    game.SaveRewardAdTimeConfig(text);
    game.SaveAdSessionTimeConfig(text);
    CheckRoundTrip(game);

    SaveLoadManager::SetFileMode(false);
    return 0;
}
