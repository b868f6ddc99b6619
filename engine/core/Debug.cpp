#include "engine/core/Debug.h"

#include <cstdio>
#include <map>
#include <mutex>
#include <utility>

namespace engine {
namespace {

struct LogState {
    std::FILE* file = nullptr;
    LogLevel stderrLevel = LogLevel::Info;
    std::map<int, Debug::Sink> sinks;
    int nextSinkId = 1;
    std::mutex mutex;   // the game is single-threaded; the lock only guards stray library threads
};

LogState& State() {
    static LogState state;
    return state;
}

const char* LevelName(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
}

}  // namespace

bool Debug::OpenLogFile(const std::string& path) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file != nullptr) std::fclose(s.file);
    s.file = std::fopen(path.c_str(), "a");
    if (s.file == nullptr) {
        std::fprintf(stderr, "[error] Error: can't open log file %s\n", path.c_str());
        return false;
    }
    return true;
}

void Debug::CloseLogFile() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    if (s.file != nullptr) std::fclose(s.file);
    s.file = nullptr;
}

void Debug::SetStderrLevel(LogLevel level) {
    State().stderrLevel = level;
}

void Debug::Write(LogLevel level, std::string_view message) {
    LogState& s = State();
    std::map<int, Sink> sinks;
    {
        std::lock_guard lock(s.mutex);
        const char* tag = LevelName(level);
        if (level >= s.stderrLevel) {
            std::fprintf(stderr, "[%s] %.*s\n", tag, static_cast<int>(message.size()), message.data());
        }
        if (s.file != nullptr) {
            std::fprintf(s.file, "[%s] %.*s\n", tag, static_cast<int>(message.size()), message.data());
            std::fflush(s.file);
        }
        sinks = s.sinks;   // a sink may add or remove sinks
    }
    for (auto& [id, sink] : sinks) sink(level, message);
}

int Debug::AddSink(Sink sink) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    const int id = s.nextSinkId++;
    s.sinks.emplace(id, std::move(sink));
    return id;
}

void Debug::RemoveSink(int id) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.sinks.erase(id);
}

}  // namespace engine
