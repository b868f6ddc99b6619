/*
 * Feeds a ScriptRunner from a queue that the test fills and reads its dumps back from a temporary
 * file. Send queues a command and a dump, then steps the host until ReadLine finds a whole new
 * line, which it parses as JSON. The runner, the queue and the file are shared across calls, so
 * commands build on each other.
 */
#include "tests/support/InProcessDriver.h"

#include "engine/driver/DriverCommandSource.h"
#include "engine/host/HeadlessHost.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace testing_support {

namespace {

// Nothing is pending while the queue is empty: the game waits for the test, as for a process.
class QueuedCommands final : public engine::DriverCommandSource {
public:
    explicit QueuedCommands(std::deque<engine::DriverCommand>& queue) : queue(queue) {}
    Status Next(engine::DriverCommand& out, engine::DriverScriptError&) override {
        if (queue.empty()) return Status::Pending;
        out = queue.front();
        queue.pop_front();
        return Status::Command;
    }

private:
    std::deque<engine::DriverCommand>& queue;
};

}  // namespace

InProcessDriver::InProcessDriver(engine::HeadlessHost& host) : host(host), dumps(std::tmpfile()) {
    engine::ScriptRunnerOptions options;
    options.DumpStream = dumps;
    // An empty queue is normal between two Sends, so the script must not end the run.
    options.EndRunWithScript = false;
    runner = std::make_unique<engine::ScriptRunner>(std::make_unique<QueuedCommands>(queue), options);
    runner->Begin();
}

InProcessDriver::~InProcessDriver() {
    // The runner holds the dump stream, so it goes before the file is closed.
    runner.reset();
    if (dumps != nullptr) std::fclose(dumps);
}

nlohmann::json InProcessDriver::Send(const std::string& line, int maxFrames) {
    std::vector<engine::DriverCommand> parsed;
    engine::DriverScriptError error;
    EXPECT_TRUE(engine::DriverScript::Parse(line + "\ndump -\n", parsed, error)) << error.Message;
    for (auto& command : parsed) queue.push_back(std::move(command));
    std::string answer;
    const bool arrived = host.StepUntil([this, &answer] { return ReadLine(answer); }, maxFrames);
    EXPECT_TRUE(arrived) << line;
    EXPECT_FALSE(runner->HasFailed()) << line;
    return arrived ? nlohmann::json::parse(answer) : nlohmann::json::object();
}

bool InProcessDriver::HasFailed() const { return runner->HasFailed(); }

bool InProcessDriver::ReadLine(std::string& out) {
    std::fflush(dumps);
    std::fseek(dumps, readFrom, SEEK_SET);
    std::string line;
    int c;
    while ((c = std::fgetc(dumps)) != EOF && c != '\n') line.push_back(static_cast<char>(c));
    // An unfinished line leaves readFrom where it was, so the next call reads it again from its
    // start.
    if (c != '\n') return false;
    readFrom = std::ftell(dumps);
    out = std::move(line);
    return true;
}

}  // namespace testing_support
