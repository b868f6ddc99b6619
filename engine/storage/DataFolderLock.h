#pragma once
// One running instance per data folder. Two instances on one folder would share the preference
// store, the record files and the log, and each would overwrite the other's progress; so the
// program takes this lock before it opens anything in the folder and holds it until it exits.
//
// The lock is an flock on "instance.lock" in the folder: the system drops it when the process
// ends, however it ends, so a crashed run never leaves the folder locked. The file holds the
// holder's process id, for the message of the instance that is refused.
#include <string>
#include <string_view>

namespace engine {

class DataFolderLock {
public:
    static constexpr std::string_view LOCK_FILE_NAME = "instance.lock";

    enum class Status {
        Held,    // this process holds the folder
        InUse,   // another running process holds it
        Failed,  // the lock file can't be made (the folder is missing or read-only)
    };

    DataFolderLock() = default;
    ~DataFolderLock() { Release(); }
    DataFolderLock(const DataFolderLock&) = delete;
    DataFolderLock& operator=(const DataFolderLock&) = delete;

    // Takes the lock of `folder` (which must exist) without waiting. For InUse, `outDetail` names
    // the holder ("process 1234") when it is known; for Failed it gives the system's reason.
    Status TryAcquire(const std::string& folder, std::string& outDetail);
    void Release();
    bool IsHeld() const { return fd >= 0; }

private:
    int fd = -1;
};

}  // namespace engine
