/*
 * Gives a storage test a directory that disappears with it and a record of what the engine logged
 * meanwhile. Both are scope-bound: the constructor acquires, the destructor releases, and copying
 * is deleted so that nothing is released twice.
 */
#pragma once
// Small helpers of the storage tests: a fresh temporary folder and a capture of the log.
#include "engine/core/Debug.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <utility>
#include <vector>

namespace storage_test {

class TempFolder {
public:
    TempFolder() {
        // mkdtemp overwrites the six X characters in place, so it needs a writable string of its
        // own.
        std::string pattern = (std::filesystem::temp_directory_path() / "kuvo-storage-XXXXXX").string();
        path = ::mkdtemp(pattern.data());
    }
    ~TempFolder() {
        // The error_code overload reports failure without throwing, which a destructor must not
        // do.
        std::error_code ec;
        std::filesystem::remove_all(path, ec);
    }
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& Path() const { return path; }
    std::string File(const std::string& name) const { return path + "/" + name; }

private:
    std::string path;
};

// Collects every message logged while it lives.
class LogCapture {
public:
    LogCapture() {
        // The sink keeps a pointer to this object, so it must be removed before the object dies.
        // The message is copied because a view does not own its text.
        sinkId = engine::Debug::AddSink([this](engine::LogLevel level, std::string_view message) {
            entries.emplace_back(level, std::string(message));
        });
    }
    ~LogCapture() { engine::Debug::RemoveSink(sinkId); }
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    int Count(engine::LogLevel level) const {
        int n = 0;
        for (const auto& e : entries) n += e.first == level ? 1 : 0;
        return n;
    }
    bool Has(engine::LogLevel level, std::string_view part) const {
        for (const auto& e : entries)
            if (e.first == level && e.second.find(part) != std::string::npos) return true;
        return false;
    }
    const std::vector<std::pair<engine::LogLevel, std::string>>& Entries() const { return entries; }

private:
    int sinkId = 0;
    std::vector<std::pair<engine::LogLevel, std::string>> entries;
};

}  // namespace storage_test
