#pragma once
// The preference store: string keys and string values in one SQLite database file in the
// data folder. Writes go into an open transaction; Save commits. The frame loop also commits
// at the end of every frame that wrote, and on quit, so a crash loses at most one frame of
// writes and never leaves a torn value. A corrupt or foreign database file (another program's,
// or ours with a table of another shape) is moved aside as "<name>.corrupt-<time>" with an
// error in the log, and a fresh store is used.
//
// The store checks that it can write when it opens. When it can't (the file belongs to another
// user, is read-only, or its header forbids writing), the run goes on with the stored values
// read into memory and every write kept pending: Save() answers false, CanSave() false and
// GetSaveProblem() says why. A save that fails later (disk full, file made read-only) keeps its
// writes pending the same way and tries again at the next Save. Each problem is logged once,
// and the save-problem listener is told once, so the game can tell the player.
//
// The database runs in WAL mode: a commit is one append to the log, and a process killed at
// any instant reopens at its last commit. Main thread only.
#include <functional>
#include <string>
#include <string_view>

namespace engine {

class PlayerPrefs {
public:
    static constexpr std::string_view DEFAULT_FILE_NAME = "prefs.db";

    // Opens (creating) the database at `path`, closing any store that is open. Until Open
    // succeeds the store is in memory only. False (logged) when the file can't be used as a
    // writable store; the game still runs, on the file's values when they can be read, and
    // CanSave() then tells whether anything it writes can be saved.
    static bool Open(const std::string& path);
    // Open on `<folder>/prefs.db`, creating the folder.
    static bool OpenInFolder(const std::string& folder);
    static void Close();          // commits, checkpoints the log and closes
    static bool IsOpen();         // a writable database file is open (not memory only)
    static const std::string& GetPath();   // the open file, empty when in memory

    static bool HasKey(std::string_view key);
    static std::string GetString(std::string_view key, std::string_view defaultValue = {});
    static void SetString(std::string_view key, std::string_view value);
    static void DeleteKey(std::string_view key);
    static void DeleteAll();
    // Commits the open transaction, if any. False when the writes could not be saved; they are
    // then kept pending (reads still see them) and the next Save tries again.
    static bool Save();

    // True when something was written since the last commit (the frame loop's test).
    static bool HasPendingWrites();

    // Whether what the game writes reaches the save file. A store that was never opened on a
    // file (tests) counts as able to save.
    static bool CanSave();
    // Why progress can't be saved, in words a player can be shown ("the save file ... can't be
    // written (Permission denied)"); empty while saving works.
    static const std::string& GetSaveProblem();
    // Called once per opened store, the first time it finds it can't save, with GetSaveProblem();
    // at once when the problem is already known. Null removes it. The game's UI shows the notice.
    using SaveProblemListener = std::function<void(const std::string& problem)>;
    static void SetSaveProblemListener(SaveProblemListener listener);
};

}  // namespace engine
