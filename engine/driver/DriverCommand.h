#pragma once
// The commands of a driver script and their parser. A script is text, one command a line:
//   wait SECONDS                      let game time pass
//   wait-scene NAME [TIMEOUT]         until NAME is the active scene and the loading window is closed
//   wait-popup NAME [TIMEOUT]         until a popup of kind NAME is fully shown
//   wait-gone NAME [TIMEOUT]          until no popup of kind NAME is on screen
//   tap TARGET                        press and release at the centre of a canvas element
//   drag TARGET DX DY SECONDS         a pointer drag from TARGET's centre by (DX, DY) screen pixels
//   move X Y SECONDS                  hold the movement stick at (X, Y), each in [-1, 1]
//   key NAME SECONDS                  hold a key (SDL key names: W, Space, Return, "Left Shift")
//   shot FILE                         a PNG of the frame last drawn
//   dump FILE                         the state dump; "dump -" writes it as one line to stdout
//   seed N                            seeds the random generator again
//   quit                              ends the program (exit code 0)
// TARGET is an object path ("Canvas/Popup/BtnPlay") or, in double quotes, the text shown on the
// element or its child ("\"Play\""). Any word may be quoted; inside quotes \" and \\ stand for
// " and \. Blank lines and lines starting with # are skipped. Seconds and time-outs are game
// time (the unscaled clock, so a paused game doesn't stall a script); time-outs default to 30.
// DX and DY are screen pixels with y growing downwards, as in a shot.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

enum class DriverCommandKind { Wait, WaitScene, WaitPopup, WaitGone, Tap, Drag, Move, Key, Shot, Dump, Seed, Quit };

// What a tap or a drag aims at.
struct DriverTarget {
    bool ByText = false;  // true: the text shown; false: the object path
    std::string Value;
};

struct DriverCommand {
    DriverCommandKind Kind = DriverCommandKind::Wait;
    int Line = 0;      // 1-based line of the script
    std::string Name;  // scene or popup kind, key name, file ("-" for stdout)
    DriverTarget Target;
    double Seconds = 0.0;  // wait, drag, move, key: how long; waits on a condition: the time-out
    float X = 0.0f;        // move: the stick; drag: the offset in pixels
    float Y = 0.0f;
    int KeyScancode = 0;  // key: SDL_Scancode and SDL_Keycode of Name
    int KeyCode = 0;
    uint64_t Seed = 0;
};

struct DriverScriptError {
    int Line = 0;
    std::string Message;
};

class DriverScript {
public:
    static constexpr double DEFAULT_TIMEOUT = 30.0;  // seconds of game time
    static constexpr size_t MAX_LINE_LENGTH = 64 * 1024;

    enum class LineStatus { Command, Blank, Error };
    // One line (without its line break; a trailing '\r' is ignored).
    static LineStatus ParseLine(std::string_view line, int lineNumber, DriverCommand& out, std::string& error);

    // A whole script; on the first bad line, `error` holds it and the commands are empty.
    static bool Parse(std::string_view text, std::vector<DriverCommand>& out, DriverScriptError& error);

    // The command's name as a script writes it ("wait-scene").
    static const char* KindName(DriverCommandKind kind);
    // Whether any command takes a picture (the program then draws headless frames too).
    static bool TakesShots(const std::vector<DriverCommand>& commands);
};

}  // namespace engine
