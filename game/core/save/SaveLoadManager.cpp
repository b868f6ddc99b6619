/*
 * Routes records between the preference store and JSON files by one static flag. UsesFileFor
 * decides per key, and the LoadRecord and SaveData templates ask it on each call, so the mode must
 * be set before the first load. Files are reached through RecordFileName, which keeps reads and
 * writes on the same path.
 */
#include "game/core/save/SaveLoadManager.h"

#include "engine/core/Debug.h"
#include "engine/storage/FileStorage.h"

#include <exception>

namespace kuvo::SaveLoadSystem {

namespace {
bool fileMode = false;
constexpr std::string_view DATA_FOLDER = "data";
}  // namespace

bool SaveLoadManager::IsFileMode() { return fileMode; }

// Changes only the flag: records already stored stay where they are and aren't copied to the other
// store.
void SaveLoadManager::SetFileMode(bool isSaveJSON) { fileMode = isSaveJSON; }

bool SaveLoadManager::UsesFileFor(std::string_view key) {
    // The tutorial record is read and written in the preference store in both modes.
    return fileMode && key != DataName::TUTORIAL_DB;
}

std::string SaveLoadManager::RecordFileName(std::string_view key) {
    return std::string(DATA_FOLDER) + "/" + std::string(key) + ".json";
}

void SaveLoadManager::LoadUserData(const std::function<void()>& callback) {
    bool ran = false;
    auto once = [&] {
        // Set before the callback runs, so a callback that throws isn't run a second time by the
        // catch below.
        ran = true;
        if (callback) callback();
    };
    try {
        DataManager::Builder().With(once).Build();
        // In file mode a missing player file means nothing was saved there yet, so the player and
        // booster files are written at once.
        if (fileMode && !engine::FileStorage::Exists(RecordFileName(DataName::PLAYER_DB))) SaveUserData();
    } catch (const std::exception& e) {
        engine::Debug::LogWarningFormat("Error Load Data: {}", e.what());
        // A load that throws before reaching the callback still runs it, so the caller isn't left
        // waiting.
        if (!ran) once();
    }
}

void SaveLoadManager::SaveUserData() {
    // Both results are taken before the check: joining the calls with && would skip the booster
    // record when the player record fails.
    const bool player = SaveData(DataName::PLAYER_DB, DataManager::playerDB);
    const bool booster = SaveData(DataName::BOOSTER_DB, DataManager::boosterDB);
    if (!player || !booster) engine::Debug::LogError("Error: the player and booster records can't be saved");
}

std::string SaveLoadManager::DataPath(std::string_view filename) {
    engine::FileStorage::CreateFolder(DATA_FOLDER);
    return engine::FileStorage::FullPath(std::string(DATA_FOLDER) + "/" + std::string(filename));
}

bool SaveLoadManager::SaveDataFile(const std::string& filename, std::string_view text, bool forced) {
    if (!fileMode) return false;
    return WriteRecordFile(filename, text, forced);
}

bool SaveLoadManager::WriteRecordFile(const std::string& filename, std::string_view text, bool forced) {
    const std::string name = RecordFileName(filename);
    // True here means the file exists, not that `text` was written: an unforced call leaves the
    // old content.
    if (!forced && engine::FileStorage::Exists(name)) return true;
    if (engine::FileStorage::WriteText(name, text)) return true;
    engine::Debug::LogErrorFormat("Error: the record file {} can't be written", name);
    return false;
}

bool SaveLoadManager::ReadRecordFile(std::string_view key, std::string& text, std::string& ioError) {
    const std::string name = RecordFileName(key);
    switch (engine::FileStorage::TryReadText(name, text)) {
        case engine::FileStorage::ReadStatus::Ok: return true;
        // A missing file counts as a successful read of empty text, which LoadRecord turns into
        // FirstRun; the statuses below become Failed.
        case engine::FileStorage::ReadStatus::Missing: text.clear(); return true;
        case engine::FileStorage::ReadStatus::Refused:
        case engine::FileStorage::ReadStatus::Failed: break;
    }
    text.clear();
    ioError = "the record file " + name + " can't be read";
    return false;
}

}  // namespace kuvo::SaveLoadSystem
