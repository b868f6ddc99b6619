/*
 * Maps names relative to one process-wide root folder to full paths, and reads, writes or deletes
 * whole files there. SetRoot has to come first: until then FullPath refuses names by returning an
 * empty string, which the operations built on it take as their signal to stop. File contents go
 * through POSIX descriptors and folder creation through std::filesystem with error codes, so
 * failures come back as return values, most with a log line. The root is read without a lock, so
 * it must be set before any concurrent use.
 */
#include "engine/storage/FileStorage.h"

#include "engine/core/Debug.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace engine {

namespace {

// Empty means no folder is set; SetRoot strips trailing slashes, so FullPath can join with a
// single '/'.
std::string root;

bool IsNameChar(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '-'
        || c == '.';
}

std::string ErrnoText() { return std::strerror(errno); }

// One write may accept fewer bytes than asked: if 4096 of 10000 are taken, the next round offers
// the remaining 5904. Empty text succeeds without a call.
bool WriteAll(int fd, std::string_view text) {
    const char* data = text.data();
    size_t left = text.size();
    while (left > 0) {
        const ssize_t n = ::write(fd, data, left);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        left -= static_cast<size_t>(n);
    }
    return true;
}

// Makes a rename inside `folder` durable.
void SyncFolder(const std::string& folder) {
    const int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // No failure is reported, because the rename has already taken effect; only its survival of a
    // power cut is at stake.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool EnsureParentFolder(const std::string& path) {
    std::error_code ec;
    std::filesystem::create_directories(std::filesystem::path(path).parent_path(), ec);
    return !ec;
}

}  // namespace

void FileStorage::SetRoot(std::string folder) {
    // "data//" becomes "data". The size check below keeps "/" from shrinking to the empty string,
    // which would read as unset.
    root = std::move(folder);
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    std::error_code ec;
    std::filesystem::create_directories(root, ec);
    if (ec) Debug::LogErrorFormat("Error: the data folder {} can't be created: {}", root, ec.message());
}

const std::string& FileStorage::GetRoot() { return root; }

bool FileStorage::IsValidName(std::string_view name) {
    // Refusing a leading '.' rules out "." and "..", so a path can't climb out of the root, and
    // also the temporary names WriteText uses.
    if (name.empty() || name.size() > MAX_NAME_LENGTH || name.front() == '.') return false;
    for (char c : name)
        if (!IsNameChar(c)) return false;
    return true;
}

bool FileStorage::IsValidPath(std::string_view path) {
    if (path.empty()) return false;
    size_t start = 0;
    while (true) {
        const size_t slash = path.find('/', start);
        const std::string_view part = path.substr(start, slash == std::string_view::npos ? std::string_view::npos : slash - start);
        if (!IsValidName(part)) return false;
        if (slash == std::string_view::npos) return true;
        // For "data/" this is 5, the path's length, so the next part is empty and refused; "/a"
        // and "a//b" fail likewise.
        start = slash + 1;
    }
}

std::string FileStorage::FullPath(std::string_view name) {
    if (root.empty()) {
        Debug::LogErrorFormat("Error: the file storage has no data folder; \"{}\" refused", Debug::Excerpt(name));
        return {};
    }
    if (!IsValidPath(name)) {
        Debug::LogErrorFormat("Error: the file name \"{}\" is refused (letters, digits, '_', '-' and '.' only)",
                              Debug::Excerpt(name));
        return {};
    }
    return root + "/" + std::string(name);
}

bool FileStorage::CreateFolder(std::string_view name) {
    const std::string path = FullPath(name);
    if (path.empty()) return false;
    std::error_code ec;
    std::filesystem::create_directories(path, ec);
    if (ec) Debug::LogErrorFormat("Error: the folder {} can't be created: {}", path, ec.message());
    return !ec;
}

bool FileStorage::Exists(std::string_view name) {
    const std::string path = FullPath(name);
    struct stat st{};
    // lstat looks at the link itself, so a symbolic link counts as absent, in line with
    // TryReadText refusing to follow one.
    return !path.empty() && ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode);
}

std::optional<std::string> FileStorage::ReadText(std::string_view name) {
    std::string text;
    if (TryReadText(name, text) != ReadStatus::Ok) return std::nullopt;
    return text;
}

// `outText` is empty on every result but Ok, so a failed read never leaves partial text. Missing
// isn't logged.
FileStorage::ReadStatus FileStorage::TryReadText(std::string_view name, std::string& outText) {
    outText.clear();
    const std::string path = FullPath(name);
    if (path.empty()) return ReadStatus::Refused;
    // O_NOFOLLOW: a link planted in the data folder never reads a file outside it.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NOFOLLOW);
    if (fd < 0) {
        if (errno == ENOENT) return ReadStatus::Missing;
        Debug::LogErrorFormat("Error: the file {} can't be opened: {}", path, ErrnoText());
        return ReadStatus::Failed;
    }
    struct stat st{};
    // Checked on the open descriptor, so the answer holds for the file being read even if the path
    // is replaced meanwhile.
    if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode) || static_cast<size_t>(st.st_size) > MAX_FILE_SIZE) {
        Debug::LogErrorFormat("Error: the file {} is not a readable data file", path);
        ::close(fd);
        return ReadStatus::Failed;
    }
    char buffer[16384];
    while (true) {
        const ssize_t n = ::read(fd, buffer, sizeof buffer);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            Debug::LogErrorFormat("Error: the file {} can't be read: {}", path, ErrnoText());
            ::close(fd);
            outText.clear();
            return ReadStatus::Failed;
        }
        outText.append(buffer, static_cast<size_t>(n));
        // The file can grow after the size check, so the limit is tested again as data arrives.
        if (outText.size() > MAX_FILE_SIZE) {
            Debug::LogErrorFormat("Error: the file {} is too large to read", path);
            ::close(fd);
            outText.clear();
            return ReadStatus::Failed;
        }
    }
    ::close(fd);
    return ReadStatus::Ok;
}

bool FileStorage::WriteText(std::string_view name, std::string_view text) {
    const std::string path = FullPath(name);
    if (path.empty()) return false;
    if (!EnsureParentFolder(path)) {
        Debug::LogErrorFormat("Error: the folder of {} can't be created", path);
        return false;
    }
    const std::filesystem::path target(path);
    // "data/a.json" is written as "data/.a.json.tmp": the same folder, since a rename can't cross
    // file systems.
    const std::string temp = (target.parent_path() / ("." + target.filename().string() + ".tmp")).string();
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) {
        Debug::LogErrorFormat("Error: the file {} can't be written: {}", path, ErrnoText());
        return false;
    }
    // Flushed before the rename, or a crash could leave the final name on incomplete contents.
    bool ok = WriteAll(fd, text) && ::fsync(fd) == 0;
    // Taken before close, which may overwrite errno.
    const std::string failure = ok ? std::string() : ErrnoText();
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(temp.c_str(), path.c_str()) != 0) ok = false;
    if (!ok) {
        Debug::LogErrorFormat("Error: the file {} can't be written: {}", path, failure.empty() ? ErrnoText() : failure);
        ::unlink(temp.c_str());
        return false;
    }
    SyncFolder(target.parent_path().string());
    return true;
}

bool FileStorage::Delete(std::string_view name) {
    const std::string path = FullPath(name);
    if (path.empty()) return false;
    // A file already gone counts as deleted.
    if (::unlink(path.c_str()) != 0 && errno != ENOENT) {
        Debug::LogErrorFormat("Error: the file {} can't be deleted: {}", path, ErrnoText());
        return false;
    }
    return true;
}

}  // namespace engine
