#pragma once
// The real program as the end-to-end tests run it: a repeatable headless run (fixed frame time,
// seed and clock) on a data folder of the test's own, either to the end of a script or in
// lockstep through pipes, as a bot drives it.
#include <sys/types.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace e2e {

namespace fs = std::filesystem;
using Json = nlohmann::json;

// A fresh folder under /tmp, removed with everything in it when the object goes.
struct TempFolder {
    fs::path path;
    explicit TempFolder(const std::string& prefix = "fruitbite-e2e");
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;
};

std::string ReadText(const fs::path& file);
std::vector<std::string> Lines(const std::string& text);

// The game's flags for a repeatable run in `data`, headless unless `extra` holds "--window"
// (which is taken out: a windowed run is the program's default).
std::vector<std::string> GameArguments(const fs::path& data, std::vector<std::string> extra);

struct GameRun {
    int ExitCode = -1;
    std::string Out;
    std::string Err;
};

// Runs the program to its end with standard input from `input`, capturing both outputs.
GameRun RunGame(const fs::path& data, std::vector<std::string> extra, const std::string& input = "");
fs::path WriteScript(const fs::path& data, const std::string& text);

// The program with pipes on its standard input and output; its log goes to data/stderr.txt.
class PipedGame {
public:
    explicit PipedGame(const fs::path& data, std::vector<std::string> extra = {});
    ~PipedGame();
    PipedGame(const PipedGame&) = delete;
    PipedGame& operator=(const PipedGame&) = delete;

    bool Started() const { return pid > 0; }
    // False when the program is gone.
    bool Send(const std::string& line);
    // The next line the program writes; empty after `timeoutMs` or at its end.
    std::string ReadLine(int timeoutMs = 60'000);
    // Sends "dump -" and parses the answer; a discarded value when none came within `timeoutMs`
    // (generous: a sanitizer build on a busy machine plays slowly).
    Json Dump(int timeoutMs = 300'000);
    // Closes its input (the end of the script) and waits for the exit code.
    int Finish();

private:
    int Wait();
    pid_t pid = -1;
    int input = -1;
    int output = -1;
    std::string buffer;
};

}  // namespace e2e
