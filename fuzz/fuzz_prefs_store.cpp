// The preference store's database file: the input is the whole prefs.db found in the data
// folder. Whatever the file holds, opening it must give a usable store (the file's own values,
// or a fresh store with the old file kept aside), and that store must keep what it is given.
// A store that can't write (a header that forbids writing) must say so: Save fails, the write
// stays readable, and the file is left as it was.
#include "engine/core/Debug.h"
#include "engine/storage/PlayerPrefs.h"
#include "fuzz/driver/FuzzSupport.h"

#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

namespace fs = std::filesystem;

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

// The data folder of this run, removed (with the store closed) when the program ends.
class ScratchFolder {
public:
    ScratchFolder() {
        engine::Debug::SetStderrLevel(engine::LogLevel::Error);
        fs::create_directories(Path);
    }
    ~ScratchFolder() {
        engine::PlayerPrefs::Close();
        std::error_code ec;
        fs::remove_all(Path, ec);
    }
    ScratchFolder(const ScratchFolder&) = delete;
    ScratchFolder& operator=(const ScratchFolder&) = delete;

    const fs::path Path = fs::temp_directory_path() / ("fuzz_prefs_store-" + std::to_string(::getpid()));
};

const fs::path& Folder() {
    static const ScratchFolder folder;
    return folder.Path;
}

void ClearFolder() {
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(Folder(), ec)) fs::remove_all(entry.path(), ec);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    ClearFolder();
    const std::string path = (Folder() / engine::PlayerPrefs::DEFAULT_FILE_NAME).string();
    {
        std::ofstream out(path, std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));
    }

    const bool opened = engine::PlayerPrefs::Open(path);
    // The stored values are only read; any text is a valid value.
    for (const char* key : {"PLAYER_DB", "GAME_DB", "SETTING_DB", "TUTORIAL_DB", ""})
        if (engine::PlayerPrefs::HasKey(key)) (void)engine::PlayerPrefs::GetString(key, "default");

    engine::PlayerPrefs::SetString("fuzz.key", "fuzz value");
    Require(engine::PlayerPrefs::GetString("fuzz.key") == "fuzz value");
    const bool saved = engine::PlayerPrefs::Save();
    Require(saved == opened);
    Require(saved == engine::PlayerPrefs::CanSave());
    Require(saved == engine::PlayerPrefs::GetSaveProblem().empty());
    Require(engine::PlayerPrefs::GetString("fuzz.key") == "fuzz value");
    engine::PlayerPrefs::Close();
    // A store that could not be used as it is was neither written nor replaced.
    if (!opened) Require(fuzz_support::ReadAll(path) == std::string_view(reinterpret_cast<const char*>(data), size));

    // A store that opened on the file must still hold the committed write when reopened.
    if (opened) {
        Require(engine::PlayerPrefs::Open(path));
        Require(engine::PlayerPrefs::GetString("fuzz.key") == "fuzz value");
        engine::PlayerPrefs::Close();
    }
    return 0;
}
