// The play driver's scripts: the input is a script's text. Parsing must answer (commands, or the
// first bad line with a reason) for any text, and the commands it accepts must hold the limits
// the runner relies on.
#include "engine/driver/DriverCommand.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <string_view>
#include <vector>

namespace {

void Require(bool condition) {
    if (!condition) std::abort();
}

void CheckCommand(const engine::DriverCommand& c, int lines) {
    using Kind = engine::DriverCommandKind;
    Require(c.Line >= 1 && c.Line <= lines);
    Require(std::isfinite(c.Seconds) && c.Seconds >= 0.0);
    switch (c.Kind) {
        case Kind::Tap:
        case Kind::Drag: Require(!c.Target.Value.empty()); break;
        case Kind::Move: Require(std::fabs(c.X) <= 1.0f && std::fabs(c.Y) <= 1.0f); break;
        case Kind::Key: Require(c.KeyScancode > 0 && c.KeyCode != 0 && !c.Name.empty()); break;
        case Kind::WaitScene:
        case Kind::WaitPopup:
        case Kind::WaitGone:
        case Kind::Dump: Require(!c.Name.empty()); break;
        case Kind::Shot: Require(!c.Name.empty() && c.Name != "-"); break;
        default: break;
    }
    if (c.Kind == Kind::Drag) Require(std::isfinite(c.X) && std::isfinite(c.Y));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    int lines = 0;
    for (char c : text) lines += c == '\n';
    ++lines;

    std::vector<engine::DriverCommand> commands;
    engine::DriverScriptError error;
    if (!engine::DriverScript::Parse(text, commands, error)) {
        Require(commands.empty());
        Require(error.Line >= 1 && error.Line <= lines);
        Require(!error.Message.empty());
        return 0;
    }
    int previous = 0;
    for (const engine::DriverCommand& command : commands) {
        CheckCommand(command, lines);
        Require(command.Line > previous);
        previous = command.Line;
    }
    return 0;
}
