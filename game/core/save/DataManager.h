#pragma once
// The record store's holders and its text codec over the preference store. Every holder
// holds a fresh record from process start, so a read before the load gets first-run values.
#include "game/core/save/AnalyticDB.h"
#include "game/core/save/BoosterDB.h"
#include "game/core/save/GameDB.h"
#include "game/core/save/PlayerDB.h"
#include "game/core/save/SettingDB.h"
#include "game/core/save/ShopDB.h"
#include "game/core/save/TutorialDB.h"
#include "game/core/serialization/RecordJson.h"

#include <functional>
#include <string>
#include <string_view>
#include <type_traits>

namespace kuvo::SaveLoadSystem {

class DataManager {
public:
    // The loaded records; the store owns them for the whole run.
    static inline PlayerDB playerDB;
    static inline BoosterDB boosterDB;
    static inline SettingDB settingDB;
    static inline GameDB gameDB;
    static inline ShopDB shopDB;
    static inline AnalyticDB analyticDB;
    static inline TutorialDB tutorialDB;

    // Stores the record's text under `key` in the preference store and commits at once.
    template <class T> static bool Save(std::string_view key, const T& record) {
        return SaveData(key, EncodeRecord(record));
    }
    // The record under `key`; a fresh record when the text is empty, absent or unreadable
    // (unreadable text is logged and kept aside under "<key>.corrupt-<UTC time>").
    template <class T> static T Get(std::string_view key) {
        T record{};
        ReadStoredText(key, LoadData(key), record, /*inFile=*/false);
        return record;
    }

    static bool SaveData(std::string_view key, std::string_view text);   // set and commit
    static std::string LoadData(std::string_view key);                   // empty for an empty or absent key
    static bool HasKeyData(std::string_view key);

    // The plain reader: for empty text the zero value of a number or boolean, the empty text
    // for text; other text read as JSON (zero value when it doesn't read).
    template <class T> static T GetData(std::string_view key);

    // Reads the player and booster records and hands both to `callback`.
    static void LoadGameData(const std::function<void(PlayerDB&, BoosterDB&)>& callback);

    // Decodes a stored text into `record`; false (logged, text kept aside) when it can't be read.
    // Empty text is a first start: `record` is left fresh and the answer is true.
    template <class T> static bool ReadStoredText(std::string_view key, std::string_view text, T& record, bool inFile) {
        if (text.empty()) return true;
        std::string problem;
        if (DecodeRecord(text, record, problem)) return true;
        ReportUnreadable(key, text, problem, inFile);
        record = T{};
        return false;
    }

    // Loading steps of the start-up: the seven records in their order; records seen for the
    // first time or rebuilt from unreadable text are written at once; then `callback`.
    explicit DataManager(std::function<void()> callback) { Initialize(std::move(callback)); }
    void Initialize(std::function<void()> callback);

    class Builder {
    public:
        Builder& With(std::function<void()> cb) { callback = std::move(cb); return *this; }
        DataManager Build() { return DataManager(std::move(callback)); }
    private:
        std::function<void()> callback;
    };

    // Puts fresh records in every holder (a new game; tests).
    static void ResetHolders();

private:
    static void ReportUnreadable(std::string_view key, std::string_view text, const std::string& problem, bool inFile);
};

template <class T> T DataManager::GetData(std::string_view key) {
    const std::string text = LoadData(key);
    if constexpr (std::is_same_v<T, std::string>) {
        return text;
    } else {
        T value{};
        if (text.empty()) return value;
        const RecordJson json = ParseRecordText(text);
        record_json_detail::ReadFailure failure;
        if (json.is_discarded() || !ReadRecordValue(json, value, failure)) return T{};
        return value;
    }
}

}  // namespace kuvo::SaveLoadSystem
