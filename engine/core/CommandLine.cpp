#include "engine/core/CommandLine.h"

#include <charconv>
#include <cmath>
#include <fmt/format.h>

namespace engine {
namespace {

template <typename T> bool ParseInteger(std::string_view text, T& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

bool ParseSeconds(std::string_view text, float& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out) && out > 0.0f && out <= 1.0f;
}

}  // namespace

std::string CommandLine::DefaultDataDir(const CommandLineDefaults& d) {
    if (!d.XdgDataHome.empty() && d.XdgDataHome.front() == '/') return d.XdgDataHome + "/" + std::string(GAME_FOLDER);
    if (!d.Home.empty()) return d.Home + "/.local/share/" + std::string(GAME_FOLDER);
    return "./" + std::string(GAME_FOLDER) + "-data";
}

CommandLineResult CommandLine::Parse(const std::vector<std::string_view>& args, const CommandLineDefaults& defaults) {
    CommandLineResult result;
    ProgramOptions& o = result.Options;
    auto fail = [&](std::string message) {
        result.Ok = false;
        result.Error = std::move(message);
        return result;
    };

    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view flag = args[i];
        std::optional<std::string_view> inlineValue;
        if (const size_t eq = flag.find('='); flag.starts_with("--") && eq != std::string_view::npos) {
            inlineValue = flag.substr(eq + 1);
            flag = flag.substr(0, eq);
        }
        auto takeValue = [&](std::string_view& value) {
            if (inlineValue) { value = *inlineValue; return true; }
            if (i + 1 >= args.size()) return false;
            value = args[++i];
            return true;
        };
        auto noValue = [&] { return !inlineValue.has_value(); };

        std::string_view value;
        if (flag == "--help" || flag == "-h") {
            if (!noValue()) return fail(fmt::format("{} takes no value", flag));
            o.Help = true;
        } else if (flag == "--headless") {
            if (!noValue()) return fail("--headless takes no value");
            o.Headless = true;
        } else if (flag == "--data-dir" || flag == "--content-dir" || flag == "--screenshot" || flag == "--log") {
            if (!takeValue(value) || value.empty()) return fail(fmt::format("{} needs a path", flag));
            std::string& target = flag == "--data-dir"      ? o.DataDir
                                  : flag == "--content-dir" ? o.ContentDir
                                  : flag == "--screenshot"  ? o.Screenshot
                                                            : o.LogFile;
            target = std::string(value);
        } else if (flag == "--frames") {
            int64_t frames = 0;
            if (!takeValue(value) || !ParseInteger(value, frames) || frames < 0)
                return fail(fmt::format("--frames needs a whole number of frames, 0 or more (got \"{}\")", value));
            o.Frames = frames;
        } else if (flag == "--fixed-dt") {
            float seconds = 0.0f;
            if (!takeValue(value) || !ParseSeconds(value, seconds))
                return fail(fmt::format("--fixed-dt needs seconds above 0 and at most 1 (got \"{}\")", value));
            o.FixedDt = seconds;
        } else if (flag == "--seed") {
            uint64_t seed = 0;
            if (!takeValue(value) || !ParseInteger(value, seed))
                return fail(fmt::format("--seed needs a whole number from 0 to 18446744073709551615 (got \"{}\")", value));
            o.Seed = seed;
        } else {
            return fail(fmt::format("unknown option \"{}\"", args[i]));
        }
    }

    if (o.DataDir.empty()) o.DataDir = DefaultDataDir(defaults);
    if (o.ContentDir.empty()) o.ContentDir = defaults.ContentDir;
    if (o.LogFile.empty()) o.LogFile = o.DataDir + "/" + std::string(LOG_FILE_NAME);
    result.Ok = true;
    return result;
}

std::string CommandLine::Usage(std::string_view programName) {
    return fmt::format(
        "Usage: {} [options]\n"
        "  --data-dir DIR     where saves and the log live (default $XDG_DATA_HOME/fruitbite,\n"
        "                     or ~/.local/share/fruitbite)\n"
        "  --content-dir DIR  the game's authored content (default the repository's content/)\n"
        "  --headless         run without a window\n"
        "  --frames N         stop after N frames and exit 0\n"
        "  --fixed-dt S       advance every frame by S seconds (0 < S <= 1; default 1/60 headless)\n"
        "  --seed N           seed the random generator (default: a random seed)\n"
        "  --screenshot FILE  write the last frame as a PNG\n"
        "  --log FILE         the log file (default fruitbite.log in the data folder)\n"
        "  --help             show this text\n",
        programName);
}

}  // namespace engine
