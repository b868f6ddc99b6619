#pragma once
// The play driver inside a test's own booted game, in lockstep as a process on the other end of
// `--script -` would drive it: each command is queued with a dump after it, and the game runs
// until that dump arrives, so the test reads the state once the command is done.
#include "engine/driver/DriverCommand.h"
#include "engine/driver/ScriptRunner.h"

#include <cstdio>
#include <deque>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {
class HeadlessHost;
}

namespace testing_support {

class InProcessDriver {
public:
    explicit InProcessDriver(engine::HeadlessHost& host);
    ~InProcessDriver();
    InProcessDriver(const InProcessDriver&) = delete;
    InProcessDriver& operator=(const InProcessDriver&) = delete;

    // One command, then its dump; an empty object (and a test failure) when the command fails or
    // the dump doesn't come within `maxFrames`.
    nlohmann::json Send(const std::string& line, int maxFrames = 4000);
    bool HasFailed() const;

private:
    bool ReadLine(std::string& out);

    engine::HeadlessHost& host;
    std::FILE* dumps = nullptr;
    long readFrom = 0;
    std::deque<engine::DriverCommand> queue;
    std::unique_ptr<engine::ScriptRunner> runner;
};

}  // namespace testing_support
