// The program's command line: the input is the argument list, one argument per NUL-separated
// piece. Parsing must answer (options or an error text) for any list, and options it accepts
// must hold the limits main() relies on.
#include "engine/core/CommandLine.h"

#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

std::vector<std::string_view> SplitArguments(std::string_view text) {
    std::vector<std::string_view> args;
    size_t start = 0;
    while (start <= text.size()) {
        const size_t end = text.find('\0', start);
        if (end == std::string_view::npos) {
            if (start < text.size()) args.push_back(text.substr(start));
            break;
        }
        args.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return args;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    const std::vector<std::string_view> args = SplitArguments(text);

    engine::CommandLineDefaults defaults;
    defaults.Home = "/home/player";
    defaults.ContentDir = "/opt/fruitbite/content";
    // The first argument doubles as $XDG_DATA_HOME, so odd environments get their turn too.
    if (!args.empty()) defaults.XdgDataHome = std::string(args.front());

    const engine::CommandLineResult result = engine::CommandLine::Parse(args, defaults);
    if (!result.Ok) {
        Require(!result.Error.empty());
        return 0;
    }
    const engine::ProgramOptions& o = result.Options;
    Require(!o.DataDir.empty());
    Require(!o.ContentDir.empty());
    Require(!o.LogFile.empty());
    if (o.Frames) Require(*o.Frames >= 0);
    if (o.FixedDt) Require(*o.FixedDt > 0.0f && *o.FixedDt <= 1.0f);
    if (o.ClockTicks) Require(*o.ClockTicks >= 0);
    Require(!engine::CommandLine::Usage(args.empty() ? "game" : args.front()).empty());
    return 0;
}
