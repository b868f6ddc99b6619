#pragma once
// The record store's scene component and load entry point. Its authored `IsSaveJSON` picks
// where the records live: false, the preference store; true, one JSON file per record in the
// folder "data" of the data folder. The tutorial record always lives in the preference store.
// In file mode every save rewrites its file (atomically).
#include "engine/core/SceneManager.h"
#include "engine/core/SingletonBehaviour.h"
#include "game/core/save/DataManager.h"
#include "game/core/save/DataName.h"
#include "game/core/save/IBind.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

namespace kuvo::SaveLoadSystem {

class SaveLoadManager : public engine::SceneSingleton<SaveLoadManager> {
public:
    bool IsSaveJSON = false;   // authored on the scene object

    // The storage mode asked at every load and save: the live component's flag (set when it
    // wakes), the preference store when none exists.
    static bool IsFileMode();
    static void SetFileMode(bool isSaveJSON);

    // Loads the seven records into the holders, then runs `callback` exactly once.
    static void LoadUserData(const std::function<void()>& callback);

    enum class LoadStatus {
        Loaded,      // read from its stored text
        FirstRun,    // no stored text yet: a fresh record
        Recovered,   // the stored text couldn't be read (logged, kept aside): a fresh record
        Failed       // the record file couldn't be read at all: a fresh record
    };

    template <class T> static T GetData(std::string_view key) {
        T record{};
        std::string ioError;
        LoadRecord(key, record, ioError);
        return record;
    }
    // As GetData, telling how the record was found; `ioError` is set with Failed.
    template <class T> static LoadStatus LoadRecord(std::string_view key, T& record, std::string& ioError) {
        record = T{};
        std::string text;
        if (!UsesFileFor(key)) {
            if (!DataManager::HasKeyData(key)) return LoadStatus::FirstRun;
            text = DataManager::LoadData(key);
        } else if (!ReadRecordFile(key, text, ioError)) {
            return LoadStatus::Failed;
        }
        if (text.empty()) return LoadStatus::FirstRun;
        return DataManager::ReadStoredText(key, text, record, UsesFileFor(key)) ? LoadStatus::Loaded
                                                                                  : LoadStatus::Recovered;
    }

    template <class T> static bool SaveData(std::string_view key, const T& record) {
        if (!UsesFileFor(key)) return DataManager::Save(key, record);
        return SaveDataFile(std::string(key), EncodeRecord(record), /*forced=*/true);
    }

    // Writes the player and booster records.
    static void SaveUserData();

    // The path of `filename` in the folder "data" of the data folder, created when missing;
    // empty (logged) when the name is refused.
    static std::string DataPath(std::string_view filename);
    // File mode only: writes `text` to "data/<filename>.json" when that file doesn't exist yet
    // or `forced` is set. False (logged "Error: ...") on failure.
    static bool SaveDataFile(const std::string& filename, std::string_view text, bool forced);
    // The same with a record's text, whatever the storage mode.
    template <class T> static bool SaveDataFileRecord(const std::string& filename, const T& record, bool forced) {
        return WriteRecordFile(filename, EncodeRecord(record), forced);
    }

    static std::string RecordFileName(std::string_view key);   // "data/<key>.json"

    // Reads the text asset `name` (a path inside the content folder) and hands its text to
    // `callback` on the next frame of the live manager (at once without one). A name that
    // leaves the content folder, or a file that can't be read, logs "Can't find resource ..." and
    // calls nothing.
    static void LoadResource(std::string_view name, std::function<void(const std::string&)> callback);

    // Hands `data` to the first component of type T in the active scene; without data, a fresh
    // record carrying the component's identity. Nothing when the scene has no such component.
    template <class T, class TData> static void Bind(std::optional<TData> data) {
        static_assert(std::is_base_of_v<IBind<TData>, T>, "T must take records of type TData");
        engine::Scene* scene = engine::SceneManager::GetActiveScene();
        T* entity = scene != nullptr ? scene->FindObjectOfType<T>() : nullptr;
        if (entity == nullptr) return;
        if (!data) {
            data.emplace();
            data->Id = entity->GetId();
        }
        entity->Bind(*data);
    }

protected:
    // The live instance decides the storage mode; a second one destroys itself and decides nothing.
    void OnSingletonAwake() override;
    void OnSingletonDestroy() override;

private:
    static bool UsesFileFor(std::string_view key);
    static bool ReadRecordFile(std::string_view key, std::string& text, std::string& ioError);
    static bool WriteRecordFile(const std::string& filename, std::string_view text, bool forced);
};

}  // namespace kuvo::SaveLoadSystem
