#pragma once
// The preference store: string keys and string values in one SQLite database file in the
// data folder. Writes go into an open transaction; Save commits. The frame loop also commits
// at the end of every frame that wrote, and on quit, so a crash loses at most one frame of
// writes and never leaves a torn value. A corrupt or foreign database file is moved aside as
// "<name>.corrupt-<time>" with an error in the log, and a fresh store is used.
#include <string>
#include <string_view>

namespace engine {

class PlayerPrefs {
public:
    // Opens (creating) the database at `path`. Until Open succeeds the store is in memory only.
    static bool Open(const std::string& path);
    static void Close();          // commits and closes
    static bool IsOpen();

    static bool HasKey(std::string_view key);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetString(std::string_view key, std::string_view value);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    static void Save();           // commits the open transaction, if any

    // True when something was written since the last commit (the frame loop's test).
    static bool HasPendingWrites();
};

}  // namespace engine
