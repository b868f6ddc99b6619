/*
 * Registers a sink that copies each log message into a list, which the counting methods search.
 * With an expectation set, the destructor searches the same list and reports a test failure that
 * quotes everything logged.
 */
#include "tests/support/ExpectLog.h"

#include <gtest/gtest.h>

namespace testing_support {

ExpectLog::ExpectLog() {
    sinkId = engine::Debug::AddSink([this](engine::LogLevel level, std::string_view message) {
        messages.emplace_back(level, std::string(message));
    });
}

ExpectLog::ExpectLog(engine::LogLevel level, std::string_view text) : ExpectLog() {
    checkOnExit = true;
    expectedLevel = level;
    expectedText = text;
}

ExpectLog::~ExpectLog() {
    // The sink captures this, so it has to be gone before the members are destroyed.
    engine::Debug::RemoveSink(sinkId);
    if (!checkOnExit) return;
    if (Count(expectedLevel, expectedText) == 0) {
        std::string seen;
        for (const auto& [level, text] : messages) seen += "\n  [" + std::to_string(static_cast<int>(level)) + "] " + text;
        ADD_FAILURE() << "expected a log message of level " << static_cast<int>(expectedLevel) << " containing \""
                      << expectedText << "\"; logged:" << (seen.empty() ? std::string(" nothing") : seen);
    }
}

// The level must match exactly; an empty text matches every message of that level.
int ExpectLog::Count(engine::LogLevel level, std::string_view text) const {
    int n = 0;
    for (const auto& [l, message] : messages)
        if (l == level && message.find(text) != std::string::npos) ++n;
    return n;
}

// Relies on LogLevel's values rising with severity.
int ExpectLog::CountAtLeast(engine::LogLevel level) const {
    int n = 0;
    for (const auto& [l, message] : messages)
        if (static_cast<int>(l) >= static_cast<int>(level)) ++n;
    return n;
}

}  // namespace testing_support
