/*
 * Moves records between the preference store and the holders in memory. Start-up loads every
 * holder first, then writes back those that were new or rebuilt, and only then runs the callback.
 * Each load's status travels from LoadHolder to WriteBackIfFresh, which uses it to decide whether
 * storage may be overwritten.
 */
#include "game/core/save/DataManager.h"

#include "engine/core/Debug.h"
#include "engine/storage/PlayerPrefs.h"
#include "game/core/save/DataName.h"
#include "game/core/save/SaveLoadManager.h"
#include "game/core/serialization/UnreadableRecord.h"

namespace kuvo::SaveLoadSystem {

bool DataManager::SaveData(std::string_view key, std::string_view text) {
    engine::PlayerPrefs::SetString(key, text);
    // The result is that of the flush to storage, so each call both sets the text and saves the
    // store.
    return engine::PlayerPrefs::Save();
}

std::string DataManager::LoadData(std::string_view key) {
    if (key.empty()) return {};
    return engine::PlayerPrefs::GetString(key);
}

bool DataManager::HasKeyData(std::string_view key) { return engine::PlayerPrefs::HasKey(key); }

void DataManager::LoadGameData(const std::function<void(PlayerDB&, BoosterDB&)>& callback) {
    // The callback receives references to these local copies, which end with this call; changes to
    // them don't reach the holders by themselves.
    PlayerDB player = Get<PlayerDB>(DataName::PLAYER_DB);
    BoosterDB booster = Get<BoosterDB>(DataName::BOOSTER_DB);
    if (callback) callback(player, booster);
}

namespace {

using LoadStatus = SaveLoadManager::LoadStatus;

// A record file that can't be read at all gets a fresh record; the others still load.
template <class T> LoadStatus LoadHolder(std::string_view key, T& holder) {
    std::string ioError;
    const LoadStatus status = SaveLoadManager::LoadRecord(key, holder, ioError);
    // The failure is only logged, and the status is returned so that the write-back step can leave
    // this record alone.
    if (status == LoadStatus::Failed) engine::Debug::LogWarningFormat("Error Initialize Load Data: {}", ioError);
    return status;
}

// A record seen for the first time, or rebuilt from an unreadable text, is written at once, so
// storage always holds every record. A file that failed to read is left alone: it may be sound.
template <class T> void WriteBackIfFresh(std::string_view key, const T& holder, LoadStatus status) {
    if (status == LoadStatus::FirstRun || status == LoadStatus::Recovered) SaveLoadManager::SaveData(key, holder);
}

}  // namespace

void DataManager::Initialize(std::function<void()> callback) {
    // Each status must be passed on with its own key and holder below; a mixed-up pair could
    // overwrite a file that failed to read.
    const LoadStatus player = LoadHolder(DataName::PLAYER_DB, playerDB);
    const LoadStatus booster = LoadHolder(DataName::BOOSTER_DB, boosterDB);
    const LoadStatus setting = LoadHolder(DataName::SETTING_DB, settingDB);
    const LoadStatus game = LoadHolder(DataName::GAME_DB, gameDB);
    const LoadStatus shop = LoadHolder(DataName::SHOP_DB, shopDB);
    const LoadStatus analytic = LoadHolder(DataName::ANALYTIC_DB, analyticDB);
    const LoadStatus tutorial = LoadHolder(DataName::TUTORIAL_DB, tutorialDB);

    WriteBackIfFresh(DataName::PLAYER_DB, playerDB, player);
    WriteBackIfFresh(DataName::BOOSTER_DB, boosterDB, booster);
    WriteBackIfFresh(DataName::SETTING_DB, settingDB, setting);
    WriteBackIfFresh(DataName::GAME_DB, gameDB, game);
    WriteBackIfFresh(DataName::SHOP_DB, shopDB, shop);
    WriteBackIfFresh(DataName::ANALYTIC_DB, analyticDB, analytic);
    WriteBackIfFresh(DataName::TUTORIAL_DB, tutorialDB, tutorial);
    // Runs last, so it finds every holder loaded and fresh records already handed to storage.
    if (callback) callback();
}

void DataManager::ResetHolders() {
    // Puts the holders in memory back to their defaults; nothing is written here, so stored
    // records stay until a later save.
    playerDB = {};
    boosterDB = {};
    settingDB = {};
    gameDB = {};
    shopDB = {};
    analyticDB = {};
    tutorialDB = {};
}

void DataManager::ReportUnreadable(std::string_view key, std::string_view text, const std::string& problem,
                                   bool inFile) {
    // The place and the name must agree: a record file is reported by its file name, a preference
    // entry by its bare key.
    const RecordPlace place = inFile ? RecordPlace::DataFolder : RecordPlace::PreferenceStore;
    const std::string name = inFile ? SaveLoadManager::RecordFileName(key) : std::string(key);
    ReportUnreadableText(place, name, text, std::string(key) + " record", problem,
                         "it starts again from its first-run content");
}

}  // namespace kuvo::SaveLoadSystem
