#pragma once
// The program's flags. Parsing is separate from main() so tests can run it over a table.
//   --data-dir DIR     saves and the log (default $XDG_DATA_HOME/fruitbite or ~/.local/share/fruitbite)
//   --content-dir DIR  authored content (default the repository's content/)
//   --headless         no window
//   --frames N         stop after N frames and exit 0
//   --fixed-dt S       every frame advances S seconds (0 < S <= 1)
//   --seed N           seed of the random generator
//   --screenshot FILE  a PNG of the last frame
//   --window-size WxH  the window's size in pixels (a hidden one's too), default 1280x720
//   --log FILE         the log file (default fruitbite.log in the data folder)
//   --script FILE      run the play driver's commands of FILE ("-": standard input, in lockstep)
//   --dump-state FILE  write the state dump when the program exits
//   --clock TIME       the wall clock starts at TIME (UTC, 2025-03-01T09:30:00) and runs with game time
//   --help             the usage, exit 0
// Both "--flag value" and "--flag=value" are accepted.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

struct ProgramOptions {
    std::string DataDir;
    std::string ContentDir;
    bool Headless = false;
    std::optional<int64_t> Frames;
    std::optional<float> FixedDt;
    std::optional<uint64_t> Seed;
    std::string Screenshot;
    std::optional<std::pair<int, int>> WindowSize;   // --window-size, pixels
    std::string LogFile;
    std::string Script;                // "-": standard input
    std::string DumpState;
    std::optional<int64_t> ClockTicks; // --clock, as UTC ticks
    bool Help = false;
};

struct CommandLineResult {
    bool Ok = false;
    std::string Error;        // what was wrong, when not Ok
    ProgramOptions Options;
};

struct CommandLineDefaults {
    std::string XdgDataHome;  // the environment's XDG_DATA_HOME ("" when unset)
    std::string Home;         // the environment's HOME
    std::string ContentDir;
};

class CommandLine {
public:
    static constexpr std::string_view GAME_FOLDER = "fruitbite";
    static constexpr std::string_view LOG_FILE_NAME = "fruitbite.log";
    static constexpr int MIN_WINDOW_SIDE = 64;
    static constexpr int MAX_WINDOW_SIDE = 8192;

    // `args` excludes the program name. Defaults are filled in for flags not given.
    static CommandLineResult Parse(const std::vector<std::string_view>& args, const CommandLineDefaults& defaults);
    static std::string Usage(std::string_view programName);
    // $XDG_DATA_HOME/fruitbite when that is an absolute path, else $HOME/.local/share/fruitbite,
    // else ./fruitbite-data.
    static std::string DefaultDataDir(const CommandLineDefaults& defaults);
    // "YYYY-MM-DDTHH:MM:SS", with an optional trailing Z, as UTC ticks; nothing when it isn't a
    // real moment of the years 1 to 9999.
    static std::optional<int64_t> ParseUtcTime(std::string_view text);
};

}  // namespace engine
