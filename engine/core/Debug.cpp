#include "engine/core/Debug.h"

#include "engine/core/Utf8.h"

#include <chrono>
#include <cstdio>
#include <ctime>
#include <deque>
#include <filesystem>
#include <map>
#include <mutex>
#include <system_error>
#include <utility>

namespace engine {
namespace {

using SteadyClock = std::chrono::steady_clock;

// How many distinct recent messages are remembered for counting repeats: enough for a few
// messages that alternate every frame, few enough that a lookup costs nothing.
constexpr size_t RECENT_MESSAGES = 8;
// A message repeated without pause still gets its count written this often.
constexpr auto REPEAT_REPORT_INTERVAL = std::chrono::seconds(60);
constexpr std::string_view ROTATED_SUFFIX = ".1";
constexpr std::string_view CUT_MARK = "... (cut)";

struct RecentMessage {
    LogLevel Level;
    std::string Text;
    int64_t Repeats = 0;                  // held back since the message was last written
    SteadyClock::time_point FirstRepeat{};
};

struct LogState {
    std::FILE* file = nullptr;
    std::string filePath;
    int64_t fileBytes = 0;
    int64_t fileCap = Debug::DEFAULT_FILE_CAP_BYTES;
    LogLevel stderrLevel = LogLevel::Info;
    std::deque<RecentMessage> recent;     // newest first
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

// "2025-01-31T18:04:05.123Z": the wall clock, whatever clock the game itself runs on.
std::string TimeStamp() {
    const auto now = std::chrono::system_clock::now();
    const std::time_t seconds = std::chrono::system_clock::to_time_t(now);
    const auto millis = std::chrono::duration_cast<std::chrono::milliseconds>(now.time_since_epoch()).count() % 1000;
    std::tm utc{};
    gmtime_r(&seconds, &utc);
    char buffer[40];
    const size_t length = std::strftime(buffer, sizeof buffer, "%Y-%m-%dT%H:%M:%S", &utc);
    std::snprintf(buffer + length, sizeof buffer - length, ".%03dZ", static_cast<int>(millis));
    return buffer;
}

// Cut at a character boundary, so a cut line is still valid UTF-8.
std::string_view CutToBytes(std::string_view text, size_t maxBytes) {
    if (text.size() <= maxBytes) return text;
    size_t end = maxBytes;
    while (end > 0 && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
    return text.substr(0, end);
}

void Rotate(LogState& s) {
    std::fclose(s.file);
    s.file = nullptr;
    std::error_code ec;
    std::filesystem::rename(s.filePath, s.filePath + std::string(ROTATED_SUFFIX), ec);
    // Appending again when the rename failed keeps logging; the cap then waits for a later rotation.
    s.file = std::fopen(s.filePath.c_str(), ec ? "a" : "w");
    s.fileBytes = 0;
    if (s.file != nullptr && ec) s.fileBytes = static_cast<int64_t>(std::filesystem::file_size(s.filePath, ec));
}

// One line to each output; the caller holds the lock.
void Emit(LogState& s, LogLevel level, std::string_view message) {
    const bool cut = message.size() > Debug::MAX_LINE_BYTES;
    const std::string_view shown = CutToBytes(message, Debug::MAX_LINE_BYTES);
    const std::string_view mark = cut ? CUT_MARK : std::string_view();
    const char* tag = LevelName(level);
    if (level >= s.stderrLevel) {
        std::fprintf(stderr, "[%s] %.*s%.*s\n", tag, static_cast<int>(shown.size()), shown.data(),
                     static_cast<int>(mark.size()), mark.data());
    }
    if (s.file == nullptr) return;
    const std::string line = fmt::format("{} [{}] {}{}\n", TimeStamp(), tag, shown, mark);
    if (s.fileBytes > 0 && s.fileBytes + static_cast<int64_t>(line.size()) > s.fileCap) Rotate(s);
    if (s.file == nullptr) return;
    std::fwrite(line.data(), 1, line.size(), s.file);
    std::fflush(s.file);
    s.fileBytes += static_cast<int64_t>(line.size());
}

void EmitRepeats(LogState& s, RecentMessage& m) {
    if (m.Repeats == 0) return;
    Emit(s, m.Level, fmt::format("{} (repeated {} {})", m.Text, m.Repeats, m.Repeats == 1 ? "time" : "times"));
    m.Repeats = 0;
}

// True when the message is a repeat of a recent one and is only counted.
bool CountRepeat(LogState& s, LogLevel level, std::string_view message) {
    for (RecentMessage& m : s.recent) {
        if (m.Level != level || m.Text != message) continue;
        const auto now = SteadyClock::now();
        if (m.Repeats == 0) m.FirstRepeat = now;
        ++m.Repeats;
        if (now - m.FirstRepeat >= REPEAT_REPORT_INTERVAL) EmitRepeats(s, m);
        return true;
    }
    return false;
}

void Remember(LogState& s, LogLevel level, std::string_view message) {
    s.recent.push_front(RecentMessage{level, std::string(message)});
    if (s.recent.size() <= RECENT_MESSAGES) return;
    EmitRepeats(s, s.recent.back());
    s.recent.pop_back();
}

void FlushRepeats(LogState& s) {
    // Oldest first, as they happened.
    for (auto it = s.recent.rbegin(); it != s.recent.rend(); ++it) EmitRepeats(s, *it);
    s.recent.clear();
}

}  // namespace

bool Debug::OpenLogFile(const std::string& path) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    FlushRepeats(s);
    if (s.file != nullptr) std::fclose(s.file);
    s.file = std::fopen(path.c_str(), "a");
    if (s.file == nullptr) {
        std::fprintf(stderr, "[error] Error: can't open log file %s\n", path.c_str());
        return false;
    }
    s.filePath = path;
    std::error_code ec;
    const auto size = std::filesystem::file_size(path, ec);
    s.fileBytes = ec ? 0 : static_cast<int64_t>(size);
    if (s.fileBytes >= s.fileCap) Rotate(s);
    return s.file != nullptr;
}

void Debug::CloseLogFile() {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    FlushRepeats(s);
    if (s.file != nullptr) std::fclose(s.file);
    s.file = nullptr;
    s.filePath.clear();
    s.fileBytes = 0;
}

void Debug::SetLogFileCap(int64_t bytes) {
    LogState& s = State();
    std::lock_guard lock(s.mutex);
    s.fileCap = bytes > 0 ? bytes : DEFAULT_FILE_CAP_BYTES;
}

void Debug::SetStderrLevel(LogLevel level) {
    State().stderrLevel = level;
}

void Debug::Write(LogLevel level, std::string_view message) {
    // "Error: ..." marks a failure the player or the lead must see, whichever call wrote it.
    if (message.starts_with("Error:")) level = LogLevel::Error;
    LogState& s = State();
    std::map<int, Sink> sinks;
    {
        std::lock_guard lock(s.mutex);
        if (!CountRepeat(s, level, message)) {
            Emit(s, level, message);
            Remember(s, level, message);
        }
        sinks = s.sinks;   // a sink may add or remove sinks
    }
    for (auto& [id, sink] : sinks) sink(level, message);
}

std::string Debug::Excerpt(std::string_view outsideText, size_t maxChars) {
    std::string out;
    size_t index = 0;
    size_t chars = 0;
    while (index < outsideText.size()) {
        if (chars == maxChars) {
            out += "...";
            break;
        }
        uint32_t codepoint = 0;
        if (!TryDecodeUtf8(outsideText, index, codepoint) || codepoint < 0x20 || codepoint == 0x7F
            || (codepoint >= 0x80 && codepoint < 0xA0) || codepoint == 0x2028 || codepoint == 0x2029) {
            out += '?';
        } else {
            AppendUtf8(out, codepoint);
        }
        ++chars;
    }
    return out;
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
