#pragma once
// The preference store: string keys and string values in one SQLite database file in the
// data folder. Writes go into an open transaction; Save commits. The frame loop also commits
// at the end of every frame that wrote, and on quit, so a crash loses at most one frame of
// writes and never leaves a torn value. A corrupt or foreign database file is moved aside as
// "<name>.corrupt-<time>" with an error in the log, and a fresh store is used.
//
// The database runs in WAL mode: a commit is one append to the log, and a process killed at
// any instant reopens at its last commit. Main thread only.
#include <string>
#include <string_view>

namespace engine {

class PlayerPrefs {
public:
    static constexpr std::string_view DEFAULT_FILE_NAME = "prefs.db";

    // Opens (creating) the database at `path`, closing any store that is open. Until Open
    // succeeds the store is in memory only. False (logged) when the file can't be used; the
    // store then stays in memory so the game still runs.
    static bool Open(const std::string& path);
    // Open on `<folder>/prefs.db`, creating the folder.
    static bool OpenInFolder(const std::string& folder);
    static void Close();          // commits, checkpoints the log and closes
    static bool IsOpen();         // a database file is open (not the in-memory fallback)
    static const std::string& GetPath();   // the open file, empty when in memory

    static bool HasKey(std::string_view key);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetString(std::string_view key, std::string_view value);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Commits the open transaction, if any. False (logged) when the commit failed; the writes
    // are then kept pending and the next Save tries again.
    static bool Save();

    // True when something was written since the last commit (the frame loop's test).
    static bool HasPendingWrites();
};

}  // namespace engine
