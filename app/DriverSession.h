#pragma once
// The program's side of the play driver: the --script it runs and the --dump-state it writes.
// Made before the window opens, so a script that doesn't read stops the program before the
// first frame; while a script runs, standard output carries only its "dump -" lines (anything
// else the process prints goes to standard error), which a piping process relies on.
#include "engine/core/CommandLine.h"
#include "engine/driver/ScriptRunner.h"

#include <cstdio>
#include <memory>
#include <vector>

namespace app {

class DriverSession {
public:
    // Null with `ok` false (the reason logged) when the script can't be read or has a bad line.
    static std::unique_ptr<DriverSession> Prepare(const engine::ProgramOptions& options, bool& ok);
    ~DriverSession();
    DriverSession(const DriverSession&) = delete;
    DriverSession& operator=(const DriverSession&) = delete;

    bool HasScript() const { return !scriptPath.empty(); }
    // Whether the run should draw its frames headless: a script that may take a shot.
    bool MayTakeShots() const { return mayTakeShots; }

    // Starts the script once the first scene is loaded. windowed: a player is at the window,
    // so the end of the script leaves the game running and standard input is never waited for.
    void Start(bool windowed);
    // Writes --dump-state. False (logged) when it can't be written.
    bool WriteFinalDump() const;

private:
    DriverSession() = default;
    void TakeOverStandardOutput();

    std::string scriptPath;
    std::string dumpPath;
    std::vector<engine::DriverCommand> commands;
    bool mayTakeShots = false;
    std::FILE* protocol = nullptr;  // the real standard output, while a script runs
    std::unique_ptr<engine::ScriptRunner> runner;
};

}  // namespace app
