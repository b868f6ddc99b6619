#include "engine/storage/DataFolderLock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <string>

namespace engine {

namespace {

// The holder's process id as it wrote it; empty when it can't be read (it may be writing it).
std::string ReadHolder(int fd) {
    char buffer[32] = {};
    const ssize_t n = ::pread(fd, buffer, sizeof buffer - 1, 0);
    if (n <= 0) return {};
    std::string text(buffer, static_cast<size_t>(n));
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    if (text.empty() || text.find_first_not_of("0123456789") != std::string::npos) return {};
    return "process " + text;
}

// A holder that can't write its id still holds the folder; only the refused instance's message lacks it.
void WritePid(int fd) {
    const std::string pid = std::to_string(::getpid()) + "\n";
    if (::ftruncate(fd, 0) != 0) return;
    if (::pwrite(fd, pid.data(), pid.size(), 0) != static_cast<ssize_t>(pid.size())) return;
}

}  // namespace

DataFolderLock::Status DataFolderLock::TryAcquire(const std::string& folder, std::string& outDetail) {
    Release();
    outDetail.clear();
    const std::string path = (std::filesystem::path(folder) / LOCK_FILE_NAME).string();
    const int file = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0644);
    if (file < 0) {
        outDetail = std::strerror(errno);
        return Status::Failed;
    }
    if (::flock(file, LOCK_EX | LOCK_NB) != 0) {
        const int error = errno;
        if (error == EWOULDBLOCK)
            outDetail = ReadHolder(file);
        else
            outDetail = std::strerror(error);
        ::close(file);
        return error == EWOULDBLOCK ? Status::InUse : Status::Failed;
    }
    fd = file;
    WritePid(fd);
    return Status::Held;
}

void DataFolderLock::Release() {
    if (fd < 0) return;
    ::close(fd);  // closing drops the lock; the file stays, since removing it would race a new holder
    fd = -1;
}

}  // namespace engine
