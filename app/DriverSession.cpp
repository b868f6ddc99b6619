/*
 * Reads a script ahead of the run, plays it during the run and writes the state dump at the end.
 * Prepare parses a script file at once, while "-" is left to be read from standard input as the
 * run goes. If there is a script, it also moves the real standard output into protocol, which the
 * runner's dumps and WriteFinalDump then share. Start gives the parsed commands away to the
 * runner, so it is meant to be called once.
 */
#include "app/DriverSession.h"

#include "engine/core/Debug.h"
#include "engine/driver/LineStreamSource.h"
#include "engine/driver/StateDump.h"

#include <unistd.h>

#include <fstream>
#include <sstream>

namespace app {
namespace {

bool ReadScript(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream content;
    // An empty file still counts as read: inserting no characters sets the fail bit on content,
    // not on in, so text ends up empty and the result is true.
    content << in.rdbuf();
    text = content.str();
    return !in.bad();
}

}  // namespace

std::unique_ptr<DriverSession> DriverSession::Prepare(const engine::ProgramOptions& options, bool& ok) {
    ok = true;
    std::unique_ptr<DriverSession> session(new DriverSession());
    session->scriptPath = options.Script;
    session->dumpPath = options.DumpState;
    if (options.Script == "-") {
        session->mayTakeShots = true;  // the lines are not known yet
    } else if (!options.Script.empty()) {
        std::string text;
        if (!ReadScript(options.Script, text)) {
            engine::Debug::LogErrorFormat("Error: can't read the script {}", options.Script);
            ok = false;
            return nullptr;
        }
        engine::DriverScriptError error;
        if (!engine::DriverScript::Parse(text, session->commands, error)) {
            engine::Debug::LogErrorFormat("Error: script {} line {}: {}", options.Script, error.Line, error.Message);
            ok = false;
            return nullptr;
        }
        session->mayTakeShots = engine::DriverScript::TakesShots(session->commands);
    }
    // Done last, so a script that is refused leaves standard output as it was.
    if (session->HasScript()) session->TakeOverStandardOutput();
    return session;
}

DriverSession::~DriverSession() {
    // The runner was given protocol as its dump stream, so it must go before the stream is closed.
    runner.reset();
    if (protocol != nullptr) std::fclose(protocol);
}

void DriverSession::TakeOverStandardOutput() {
    // Text still buffered in stdout has to leave before the descriptor is redirected, or it would
    // come out on standard error.
    std::fflush(stdout);
    const int fd = dup(STDOUT_FILENO);
    // On failure protocol stays null and nothing is redirected; the dumps then fall back to plain
    // stdout.
    if (fd < 0) return;
    protocol = fdopen(fd, "w");
    if (protocol == nullptr) {
        close(fd);
        return;
    }
    // Libraries that print (a GL driver's notes) must not break a reader's lines.
    dup2(STDERR_FILENO, STDOUT_FILENO);
}

void DriverSession::Start(bool windowed) {
    if (!HasScript()) return;
    std::unique_ptr<engine::DriverCommandSource> source;
    if (scriptPath == "-")
        source = std::make_unique<engine::LineStreamSource>(STDIN_FILENO, /*blocking=*/!windowed);
    else
        source = std::make_unique<engine::ScriptCommandSource>(std::move(commands));
    engine::ScriptRunnerOptions options;
    options.EndRunWithScript = !windowed;
    options.DumpStream = protocol != nullptr ? protocol : stdout;
    runner = std::make_unique<engine::ScriptRunner>(std::move(source), options);
    runner->Begin();
}

bool DriverSession::WriteFinalDump() const {
    if (dumpPath.empty()) return true;
    if (dumpPath == "-") return engine::StateDump::WriteLine(protocol != nullptr ? protocol : stdout);
    return engine::StateDump::WriteFile(dumpPath);
}

}  // namespace app
