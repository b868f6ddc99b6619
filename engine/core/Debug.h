#pragma once
// The engine's log: three levels, written to stderr and to a log file.
#include <fmt/format.h>

#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

class Debug {
public:
    // Opens (appending) the log file; until then, and if it fails, only stderr is written.
    static bool OpenLogFile(const std::string& path);
    static void CloseLogFile();
    // Messages below this level are dropped from stderr (the file and the sinks still get them).
    static void SetStderrLevel(LogLevel level);

    static void Log(std::string_view message)        { Write(LogLevel::Info, message); }
    static void LogWarning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void LogError(std::string_view message)   { Write(LogLevel::Error, message); }
    static void Write(LogLevel level, std::string_view message);

    template <typename... Args> static void LogFormat(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Info, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args> static void LogWarningFormat(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Warning, fmt::format(f, std::forward<Args>(args)...));
    }
    template <typename... Args> static void LogErrorFormat(fmt::format_string<Args...> f, Args&&... args) {
        Write(LogLevel::Error, fmt::format(f, std::forward<Args>(args)...));
    }

    // Extra receivers of every message (tests use one to assert on logs). Returns an id for RemoveSink.
    using Sink = std::function<void(LogLevel, std::string_view)>;
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

}  // namespace engine
