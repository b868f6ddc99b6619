// The preference store's database file: the input is the whole prefs.db found in the data
// folder. Whatever the file holds, opening it must give a usable store (the file's own values,
// or a fresh store with the old file kept aside), and that store must keep what it is given.
#include "engine/core/Debug.h"
#include "engine/storage/PlayerPrefs.h"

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

const fs::path& Folder() {
    static const fs::path folder = [] {
        engine::Debug::SetStderrLevel(engine::LogLevel::Error);
        fs::path f = fs::temp_directory_path() / ("fuzz_prefs_store-" + std::to_string(::getpid()));
        fs::create_directories(f);
        std::atexit([] {
            engine::PlayerPrefs::Close();
            std::error_code ec;
            fs::remove_all(Folder(), ec);
        });
        return f;
    }();
    return folder;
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
    Require(engine::PlayerPrefs::Save());
    engine::PlayerPrefs::Close();

    // A store that opened on the file must still hold the committed write when reopened.
    if (opened) {
        Require(engine::PlayerPrefs::Open(path));
        Require(engine::PlayerPrefs::GetString("fuzz.key") == "fuzz value");
        engine::PlayerPrefs::Close();
    }
    return 0;
}
