/*
 * Starts the game binary for the end-to-end tests in one of two ways, both with the argument list
 * from GameArguments. RunGame goes through the shell with files for the standard streams and
 * returns when the program ends. PipedGame spawns it on two pipes, so a test can choose its next
 * command from the last answer: Dump sends a command and takes one line back through ReadLine. The
 * input is closed before Wait collects the exit status, because the end of the script is what lets
 * the game finish.
 */
#include "tests/e2e/support/GameProcess.h"

#include "SourcePaths.h"

#include <fcntl.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>

extern char** environ;

namespace e2e {

TempFolder::TempFolder(const std::string& prefix) {
    // mkdtemp overwrites the X's in place, so it needs a writable string of its own.
    std::string pattern = "/tmp/" + prefix + "-XXXXXX";
    path = mkdtemp(pattern.data());
}

TempFolder::~TempFolder() {
    // With an error code, a failed removal doesn't throw out of the destructor.
    std::error_code ec;
    fs::remove_all(path, ec);
}

std::string ReadText(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
}

std::vector<std::string> Lines(const std::string& text) {
    std::vector<std::string> lines;
    size_t start = 0;
    // A final newline adds no empty line, but a blank line inside counts: "a\n\nb\n" gives "a", ""
    // and "b".
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

std::vector<std::string> GameArguments(const fs::path& data, std::vector<std::string> extra) {
    std::vector<std::string> args = {GAME_BINARY, "--fixed-dt",          "0.05",       "--seed",     "3",
                                     "--clock",   "2025-03-01T09:30:00", "--data-dir", data.string()};
    // std::erase returns how many it removed, so one call both strips the flag and tells whether
    // it was there.
    if (std::erase(extra, "--window") == 0) args.push_back("--headless");
    args.insert(args.end(), extra.begin(), extra.end());
    return args;
}

GameRun RunGame(const fs::path& data, std::vector<std::string> extra, const std::string& input) {
    const fs::path in = data / "stdin.txt", out = data / "stdout.txt", err = data / "stderr.txt";
    std::ofstream(in) << input;
    std::string command;
    // The quotes keep a path with spaces in one piece for the shell.
    for (const std::string& arg : GameArguments(data, std::move(extra))) command += "'" + arg + "' ";
    command += "< '" + in.string() + "' > '" + out.string() + "' 2> '" + err.string() + "'";
    const int status = std::system(command.c_str());
    return {WIFEXITED(status) ? WEXITSTATUS(status) : -1, ReadText(out), ReadText(err)};
}

fs::path WriteScript(const fs::path& data, const std::string& text) {
    const fs::path script = data / "script.txt";
    // The temporary stream closes at the end of this statement, so the file is complete before its
    // path is handed out.
    std::ofstream(script) << text;
    return script;
}

PipedGame::PipedGame(const fs::path& data, std::vector<std::string> extra) {
    int toChild[2], fromChild[2];
    if (pipe(toChild) != 0) return;
    if (pipe(fromChild) != 0) {
        close(toChild[0]);
        close(toChild[1]);
        return;
    }
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, toChild[0], STDIN_FILENO);
    posix_spawn_file_actions_adddup2(&actions, fromChild[1], STDOUT_FILENO);
    const std::string log = (data / "stderr.txt").string();
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, log.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // Runs after the dup2 actions, which still need these descriptors. The child must drop its
    // copy of toChild[1], or it would hold its own input open and never see the end.
    for (int fd : {toChild[0], toChild[1], fromChild[0], fromChild[1]}) posix_spawn_file_actions_addclose(&actions, fd);
    extra.insert(extra.end(), {"--script", "-"});
    std::vector<std::string> args = GameArguments(data, std::move(extra));
    std::vector<char*> argv;
    // argv points into the strings of args, which must stay unchanged until the spawn.
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    if (posix_spawn(&pid, GAME_BINARY, &actions, nullptr, argv.data(), environ) != 0) pid = -1;
    posix_spawn_file_actions_destroy(&actions);
    close(toChild[0]);
    // While the parent kept this write end, reading the output would never report the program's
    // end.
    close(fromChild[1]);
    input = toChild[1];
    output = fromChild[0];
}

PipedGame::~PipedGame() {
    if (input >= 0) close(input);
    if (output >= 0) close(output);
    if (pid > 0) Wait();
}

bool PipedGame::Send(const std::string& line) {
    if (input < 0) return false;
    const std::string text = line + "\n";
    return write(input, text.data(), text.size()) == static_cast<ssize_t>(text.size());
}

std::string PipedGame::ReadLine(int timeoutMs) {
    for (;;) {
        // One read may bring part of a line or several; what follows the newline waits in buffer
        // for the next call.
        const size_t end = buffer.find('\n');
        if (end != std::string::npos) {
            std::string line = buffer.substr(0, end);
            buffer.erase(0, end + 1);
            return line;
        }
        pollfd ready{output, POLLIN, 0};
        if (poll(&ready, 1, timeoutMs) <= 0) return {};
        char chunk[65536];
        const ssize_t got = read(output, chunk, sizeof chunk);
        if (got <= 0) return {};
        buffer.append(chunk, static_cast<size_t>(got));
    }
}

Json PipedGame::Dump(int timeoutMs) {
    if (!Send("dump -")) return Json::value_t::discarded;
    // With exceptions off, the empty string of a timeout parses to a discarded value.
    return Json::parse(ReadLine(timeoutMs), nullptr, false);
}

int PipedGame::Finish() {
    if (input >= 0) close(input);
    input = -1;
    return Wait();
}

int PipedGame::Wait() {
    int status = 0;
    const pid_t waited = waitpid(pid, &status, 0);
    // Cleared so that the destructor doesn't wait a second time after Finish.
    pid = -1;
    return waited > 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

}  // namespace e2e
