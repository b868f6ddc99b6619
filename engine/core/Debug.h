#pragma once
// The engine's log: three levels, written to stderr and to a log file.
//
// The log stays bounded however the game misbehaves:
// - a message identical to one of the last few (same level, same text) is counted instead of
//   written again; the count follows as "<message> (repeated N times)" once the message drops
//   out of the recent ones, after a minute of repeats, or when the file is closed;
// - the file is rotated at a size cap: the full file becomes "<file>.1" (replacing the one
//   kept before) and a new file is started;
// - every line of the file starts with its UTC time;
// - text taken from outside (member names, dictionary keys, names in content or stored records)
//   is quoted through Excerpt, which cuts it short; stored values are never logged.
// Sinks (tests) still receive every message as it was logged.
#include <fmt/format.h>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace engine {

enum class LogLevel { Info = 0, Warning = 1, Error = 2 };

class Debug {
public:
    static constexpr size_t EXCERPT_LENGTH = 48;                 // characters of outside text a line may quote
    static constexpr int64_t DEFAULT_FILE_CAP_BYTES = 1 << 20;   // the log file is rotated past this size
    static constexpr size_t MAX_LINE_BYTES = 4096;               // longer messages are cut in the outputs

    // Opens (appending) the log file, rotating it first when it is already at the cap; until
    // then, and if it fails, only stderr is written.
    static bool OpenLogFile(const std::string& path);
    // Writes the counts of repeats still held back, then closes the file.
    static void CloseLogFile();
    // The size at which the log file is rotated (tests use a small one); 0 or less restores the default.
    static void SetLogFileCap(int64_t bytes);
    // Messages below this level are dropped from stderr (the file and the sinks still get them).
    static void SetStderrLevel(LogLevel level);

    static void Log(std::string_view message)        { Write(LogLevel::Info, message); }
    static void LogWarning(std::string_view message) { Write(LogLevel::Warning, message); }
    static void LogError(std::string_view message)   { Write(LogLevel::Error, message); }
    // A message starting "Error:" is written at the error level whatever level it was given.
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

    // Outside text made fit to quote in a log line: at most `maxChars` characters (cut ones end
    // in "..."), with line breaks, other control characters and broken UTF-8 shown as '?', so a
    // quoted name can neither flood the log nor forge a line. Quote names with it, never values.
    static std::string Excerpt(std::string_view outsideText, size_t maxChars = EXCERPT_LENGTH);

    // Extra receivers of every message (tests use one to assert on logs). Returns an id for RemoveSink.
    using Sink = std::function<void(LogLevel, std::string_view)>;
    static int AddSink(Sink sink);
    static void RemoveSink(int id);
};

}  // namespace engine
