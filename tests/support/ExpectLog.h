#pragma once
// Captures engine::Debug messages for its lifetime. Built with a level and a text, it fails the
// test at destruction unless a message of that level containing the text was logged:
//   ExpectLog expect(LogLevel::Error, "Can't find");
//   popups.ShowPopup(PopupType::None);
// Built without arguments it only records (Count, Contains).
#include "engine/core/Debug.h"

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace testing_support {

class ExpectLog {
public:
    ExpectLog();
    ExpectLog(engine::LogLevel level, std::string_view text);
    ~ExpectLog();
    ExpectLog(const ExpectLog&) = delete;
    ExpectLog& operator=(const ExpectLog&) = delete;

    // Messages of `level` containing `text` so far.
    int Count(engine::LogLevel level, std::string_view text) const;
    bool Contains(engine::LogLevel level, std::string_view text) const { return Count(level, text) > 0; }
    int CountAtLeast(engine::LogLevel level) const;   // messages of that level or worse
    const std::vector<std::pair<engine::LogLevel, std::string>>& Messages() const { return messages; }

private:
    int sinkId = 0;
    bool checkOnExit = false;
    engine::LogLevel expectedLevel = engine::LogLevel::Info;
    std::string expectedText;
    std::vector<std::pair<engine::LogLevel, std::string>> messages;
};

}  // namespace testing_support
