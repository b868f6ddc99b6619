/*
 * Registers a log sink for the lifetime of the object and keeps a copy of each message for tests
 * to count or search.
 */
#pragma once
// Collects the engine log while a test runs.
#include "engine/core/Debug.h"

#include <string>
#include <vector>

namespace kuvo::test {

class LogCapture {
public:
    LogCapture() {
        sink = engine::Debug::AddSink([this](engine::LogLevel level, std::string_view text) {
            // The view doesn't own its characters, so the text is copied to outlast the call.
            entries.push_back({level, std::string(text)});
        });
    }
    ~LogCapture() { engine::Debug::RemoveSink(sink); }
    // The sink holds this object's address; a copy would share the sink id and remove it twice.
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    struct Entry { engine::LogLevel Level; std::string Text; };
    const std::vector<Entry>& Entries() const { return entries; }
    int Count(engine::LogLevel level) const {
        int n = 0;
        for (const Entry& e : entries) n += e.Level == level ? 1 : 0;
        return n;
    }
    bool Contains(engine::LogLevel level, std::string_view part) const {
        for (const Entry& e : entries)
            if (e.Level == level && e.Text.find(part) != std::string::npos) return true;
        return false;
    }

private:
    int sink = 0;
    std::vector<Entry> entries;
};

}  // namespace kuvo::test
