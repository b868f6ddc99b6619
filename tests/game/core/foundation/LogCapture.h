/*
 * Registers a debug sink on construction and removes it on destruction, so tests can search the
 * errors logged in between for a piece of text.
 */
#pragma once
#include "engine/core/Debug.h"

#include <string>
#include <string_view>
#include <vector>

namespace kuvo::test {

// Collects error messages while alive.
struct ErrorLog {
    ErrorLog() {
        sink = engine::Debug::AddSink([this](engine::LogLevel level, std::string_view text) {
            if (level == engine::LogLevel::Error) errors.emplace_back(text);
        });
    }
    ~ErrorLog() { engine::Debug::RemoveSink(sink); }
    // The sink holds this object's address, and a copy would remove the same sink twice.
    ErrorLog(const ErrorLog&) = delete;
    ErrorLog& operator=(const ErrorLog&) = delete;
    bool Contains(std::string_view part) const {
        for (const auto& e : errors)
            if (e.find(part) != std::string::npos) return true;
        return false;
    }
    int sink = 0;
    std::vector<std::string> errors;
};

}  // namespace kuvo::test
