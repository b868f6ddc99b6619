#pragma once
// Where a script runner takes its commands from: a script parsed up front (ScriptCommandSource)
// or lines arriving on a file descriptor (LineStreamSource, for --script -).
#include "engine/driver/DriverCommand.h"

#include <string>
#include <utility>
#include <vector>

namespace engine {

class DriverCommandSource {
public:
    enum class Status {
        Command,  // `out` holds the next command
        Pending,  // nothing has arrived yet; ask again on a later frame
        End,      // no more commands
        Error     // a line that is not a command: `error` holds its line and what is wrong
    };
    virtual ~DriverCommandSource() = default;
    virtual Status Next(DriverCommand& out, DriverScriptError& error) = 0;
};

// The commands of a script read and checked before the first frame.
class ScriptCommandSource final : public DriverCommandSource {
public:
    explicit ScriptCommandSource(std::vector<DriverCommand> commands) : commands(std::move(commands)) {}
    Status Next(DriverCommand& out, DriverScriptError&) override {
        if (next >= commands.size()) return Status::End;
        out = commands[next++];
        return Status::Command;
    }

private:
    std::vector<DriverCommand> commands;
    size_t next = 0;
};

}  // namespace engine
