/*
 * Turns the argument list into ProgramOptions, or into an error message at the first argument it
 * can't accept. Parse walks the arguments once, splitting off an inline value or taking the next
 * argument, and hands the text to strict helpers that refuse anything left over. Defaults are
 * filled in after the walk, the data folder before the log path that is built from it. Nothing
 * here reads the environment: the caller passes those values in. Making folders absolute does
 * depend on the current directory.
 */
#include "engine/core/CommandLine.h"

#include "engine/core/Clock.h"

#include <charconv>
#include <filesystem>
#include <cmath>
#include <fmt/format.h>

namespace engine {
namespace {

// The whole text has to be one number in range: "12x", " 12" and "+12" fail, as does a value too
// large for T. An unsigned T also refuses "-1".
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
    // from_chars also accepts "inf" and "nan", so a successful parse isn't enough to prove a
    // usable step.
    return ec == std::errc() && ptr == end && std::isfinite(out) && out > 0.0f && out <= 1.0f;
}

// Reads exactly `count` digits, with no sign or space allowed, which a general integer parser
// would let through in part ("-1"). On failure `out` may hold a partial number.
bool ReadDigits(std::string_view text, size_t at, size_t count, int& out) {
    if (at + count > text.size()) return false;
    out = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return false;
        out = out * 10 + (text[i] - '0');
    }
    return true;
}

}  // namespace

std::optional<int64_t> CommandLine::ParseUtcTime(std::string_view text) {
    if (text.ends_with('Z')) text.remove_suffix(1);
    DateTime t;
    // The length is tested first, which keeps the fixed positions after it within the text.
    if (text.size() != 19 || text[4] != '-' || text[7] != '-' || text[10] != 'T' || text[13] != ':' || text[16] != ':')
        return std::nullopt;
    if (!ReadDigits(text, 0, 4, t.Year) || !ReadDigits(text, 5, 2, t.Month) || !ReadDigits(text, 8, 2, t.Day) ||
        !ReadDigits(text, 11, 2, t.Hour) || !ReadDigits(text, 14, 2, t.Minute) || !ReadDigits(text, 17, 2, t.Second))
        return std::nullopt;
    // Month and day are at least 1 from here on, so FromDateTime's casts to unsigned can't wrap.
    if (t.Year < 1 || t.Month < 1 || t.Month > 12 || t.Day < 1 || t.Day > 31 || t.Hour > 23 || t.Minute > 59 || t.Second > 59)
        return std::nullopt;
    const int64_t ticks = Clock::FromDateTime(t);
    // A day past the month's end (February 30) comes back as another date.
    const DateTime back = Clock::ToDateTime(ticks);
    // 2025-02-30 runs on to 2025-03-02 and is refused here, while 2024-02-29 comes back unchanged
    // and passes.
    if (back.Year != t.Year || back.Month != t.Month || back.Day != t.Day) return std::nullopt;
    return ticks;
}

std::string CommandLine::DefaultDataDir(const CommandLineDefaults& d) {
    // A relative XDG_DATA_HOME is passed over as if unset, and HOME is tried next.
    if (!d.XdgDataHome.empty() && d.XdgDataHome.front() == '/') return d.XdgDataHome + "/" + std::string(GAME_FOLDER);
    if (!d.Home.empty()) return d.Home + "/.local/share/" + std::string(GAME_FOLDER);
    return "./" + std::string(GAME_FOLDER) + "-data";
}

CommandLineResult CommandLine::Parse(const std::vector<std::string_view>& args, const CommandLineDefaults& defaults) {
    CommandLineResult result;
    ProgramOptions& o = result.Options;
    // Returns a copy of the result, so a branch can report and leave in one statement. Options
    // then holds whatever was parsed before the failure, with no defaults filled in.
    auto fail = [&](std::string message) {
        result.Ok = false;
        result.Error = std::move(message);
        return result;
    };

    for (size_t i = 0; i < args.size(); ++i) {
        std::string_view flag = args[i];
        std::optional<std::string_view> inlineValue;
        // Splits at the first '=', so a value may contain more of them: "--log=a=b" gives "a=b".
        // Short flags aren't split, which makes "-h=1" an unknown option.
        if (const size_t eq = flag.find('='); flag.starts_with("--") && eq != std::string_view::npos) {
            inlineValue = flag.substr(eq + 1);
            flag = flag.substr(0, eq);
        }
        // An inline value wins even when empty. Otherwise the next argument is consumed whatever
        // it looks like, and advancing `i` keeps the loop from reading it again as a flag. False
        // means the arguments ran out.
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
            // Parsing goes on after --help, so a bad argument later in the list still ends in an
            // error.
            o.Help = true;
        } else if (flag == "--headless") {
            if (!noValue()) return fail("--headless takes no value");
            o.Headless = true;
        } else if (flag == "--data-dir" || flag == "--content-dir" || flag == "--screenshot" || flag == "--log" ||
                   flag == "--script" || flag == "--dump-state") {
            if (!takeValue(value) || value.empty()) return fail(fmt::format("{} needs a path", flag));
            // LogFile is the fall-through case: a new path flag has to be added to this chain as
            // well as to the condition above, or its value would land there. A repeated flag keeps
            // the last value.
            std::string& target = flag == "--data-dir"      ? o.DataDir
                                  : flag == "--content-dir" ? o.ContentDir
                                  : flag == "--screenshot"  ? o.Screenshot
                                  : flag == "--script"      ? o.Script
                                  : flag == "--dump-state"  ? o.DumpState
                                                            : o.LogFile;
            target = std::string(value);
        } else if (flag == "--clock") {
            // A missing value leaves `value` empty, and the message below then shows it as "".
            const bool given = takeValue(value);
            o.ClockTicks = given ? ParseUtcTime(value) : std::nullopt;
            if (!o.ClockTicks)
                return fail(fmt::format("--clock needs a UTC time such as 2025-03-01T09:30:00 (got \"{}\")", value));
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
        } else if (flag == "--window-size") {
            const bool given = takeValue(value);
            // "1280x720" splits at index 4 into 1280 and 720. A second 'x', as in "1x2x3", stays
            // in the height text and fails there, and "1280x" fails on the empty height.
            const size_t x = given ? value.find('x') : std::string_view::npos;
            int width = 0, height = 0;
            if (x == std::string_view::npos || !ParseInteger(value.substr(0, x), width) ||
                !ParseInteger(value.substr(x + 1), height) || width < MIN_WINDOW_SIDE || height < MIN_WINDOW_SIDE ||
                width > MAX_WINDOW_SIDE || height > MAX_WINDOW_SIDE)
                return fail(fmt::format("--window-size needs WIDTHxHEIGHT, each from {} to {} pixels (got \"{}\")",
                                        MIN_WINDOW_SIDE, MAX_WINDOW_SIDE, value));
            o.WindowSize = {width, height};
        } else if (flag == "--seed") {
            uint64_t seed = 0;
            if (!takeValue(value) || !ParseInteger(value, seed))
                return fail(fmt::format("--seed needs a whole number from 0 to 18446744073709551615 (got \"{}\")", value));
            o.Seed = seed;
        } else {
            // Quotes the argument as typed, including any "=value" already split off from `flag`.
            return fail(fmt::format("unknown option \"{}\"", args[i]));
        }
    }

    // Runs after the loop, so the order of flags doesn't matter. An empty string stands for "not
    // given", which is why the path flags refuse empty values.
    if (o.DataDir.empty()) o.DataDir = DefaultDataDir(defaults);
    if (o.ContentDir.empty()) o.ContentDir = defaults.ContentDir;
    // Folders are taken from where the program was started: a relative one is made whole now,
    // so nothing that later joins a file to it can read it twice or from elsewhere.
    std::error_code ec;
    // If no absolute path can be worked out, the folder stays as given. Normalising works on the
    // text alone: "." and ".." are folded without looking at the disk or following links.
    for (std::string* folder : {&o.DataDir, &o.ContentDir})
        if (const auto whole = std::filesystem::absolute(*folder, ec); !ec) *folder = whole.lexically_normal().string();
    // Has to follow the step above, so the default log path is built on the absolute data folder.
    // A path given with --log is kept as typed.
    if (o.LogFile.empty()) o.LogFile = o.DataDir + "/" + std::string(LOG_FILE_NAME);
    result.Ok = true;
    return result;
}

// The text is a fmt format string, so a literal brace in it would have to be doubled. Folder names
// and defaults are written out by hand here and don't follow changes to GAME_FOLDER or
// LOG_FILE_NAME.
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
        "  --window-size WxH  the window's (or the hidden frame's) size in pixels (default 1280x720)\n"
        "  --log FILE         the log file (default fruitbite.log in the data folder)\n"
        "  --script FILE      run the play driver's commands of FILE, one a line, on game time\n"
        "                     (\"-\": read them from standard input; headless, in lockstep)\n"
        "  --dump-state FILE  write the state dump (JSON) when the program exits (\"-\": one line to\n"
        "                     standard output)\n"
        "  --clock TIME       start the wall clock at TIME (UTC, e.g. 2025-03-01T09:30:00) and run\n"
        "                     it with game time, the time zone read as UTC: repeatable dates\n"
        "  --help             show this text\n",
        programName);
}

}  // namespace engine
