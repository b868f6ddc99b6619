/*
 * Turns the text of a driver script into DriverCommand values. Parse cuts the text into lines;
 * ParseLine splits a line into words and looks up the first among the command names; LineParser
 * checks the arguments for that kind and fills the fields it uses. A command reaches the caller
 * only when its whole line is valid; otherwise a message comes back, and Parse drops the commands
 * it had read. Each word remembers whether it was quoted, because that changes what a command
 * name, a target or a file name means.
 */
#include "engine/driver/DriverCommand.h"

#include <SDL2/SDL_keyboard.h>
#include <fmt/format.h>

#include <array>
#include <charconv>
#include <cmath>

namespace engine {
namespace {

// Text holds the word without its quotes and escapes. An unquoted word has at least one character,
// so an empty Text means the script wrote "".
struct Word {
    std::string Text;
    bool Quoted = false;
};

struct KindEntry {
    std::string_view Name;
    DriverCommandKind Kind;
};

// Read in both directions: ParseLine goes from name to kind, KindName from kind to name. The names
// must stay string literals, because KindName hands out data() as a C string. A new kind needs an
// entry here and a case in LineParser::Parse.
constexpr std::array<KindEntry, 12> KINDS{{
    {"wait", DriverCommandKind::Wait},
    {"wait-scene", DriverCommandKind::WaitScene},
    {"wait-popup", DriverCommandKind::WaitPopup},
    {"wait-gone", DriverCommandKind::WaitGone},
    {"tap", DriverCommandKind::Tap},
    {"drag", DriverCommandKind::Drag},
    {"move", DriverCommandKind::Move},
    {"key", DriverCommandKind::Key},
    {"shot", DriverCommandKind::Shot},
    {"dump", DriverCommandKind::Dump},
    {"seed", DriverCommandKind::Seed},
    {"quit", DriverCommandKind::Quit},
}};

bool IsSpace(char c) { return c == ' ' || c == '\t'; }

// Splits a line into words; false with `error` set for an unclosed quote or a bad escape.
bool SplitWords(std::string_view line, std::vector<Word>& words, std::string& error) {
    size_t i = 0;
    while (i < line.size()) {
        if (IsSpace(line[i])) {
            ++i;
            continue;
        }
        Word word;
        // A quote is special only at the start of a word. In a"b, the quote is an ordinary
        // character, and so is a backslash in an unquoted word.
        if (line[i] != '"') {
            while (i < line.size() && !IsSpace(line[i])) word.Text += line[i++];
            words.push_back(std::move(word));
            continue;
        }
        word.Quoted = true;
        ++i;
        bool closed = false;
        while (i < line.size()) {
            const char c = line[i++];
            if (c == '"') {
                closed = true;
                break;
            }
            if (c == '\\') {
                if (i >= line.size() || (line[i] != '"' && line[i] != '\\')) {
                    error = "only \\\" and \\\\ may follow a backslash inside quotes";
                    return false;
                }
                word.Text += line[i++];
                continue;
            }
            word.Text += c;
        }
        if (!closed) {
            error = "a quote is not closed";
            return false;
        }
        // Without this check, "a"b would be split into two words with no space between them.
        if (i < line.size() && !IsSpace(line[i])) {
            error = "a closing quote must end its word";
            return false;
        }
        words.push_back(std::move(word));
    }
    return true;
}

// The number must fill the word: for 1.5s, ptr stops at the s and the word is refused. from_chars
// also reads inf and nan, which is why the result is tested for being finite.
bool ReadNumber(const std::string& text, double& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end && std::isfinite(out);
}

// Checks the arguments of one command, whose kind must already be set in `out`. words[0] is the
// command name, so arguments are numbered from 1. It keeps references to `out` and `error`, so it
// must not outlive them.
class LineParser {
public:
    LineParser(std::vector<Word> words, DriverCommand& out, std::string& error)
        : words(std::move(words)), out(out), error(error) {}

    // Count has to come first in each chain: the checks after it index `words` without a bounds
    // test, and && stops before them when an argument is missing.
    bool Parse() {
        switch (out.Kind) {
            case DriverCommandKind::Wait: return Count(1, 1) && Seconds(1, out.Seconds);
            case DriverCommandKind::WaitScene:
            case DriverCommandKind::WaitPopup:
            case DriverCommandKind::WaitGone: return ParseConditionWait();
            case DriverCommandKind::Tap: return Count(1, 1) && Target(1);
            case DriverCommandKind::Drag:
                return Count(4, 4) && Target(1) && Offset(2, out.X) && Offset(3, out.Y) && Seconds(4, out.Seconds);
            case DriverCommandKind::Move:
                return Count(3, 3) && StickAxis(1, out.X) && StickAxis(2, out.Y) && Seconds(3, out.Seconds);
            case DriverCommandKind::Key: return Count(2, 2) && KeyName(1) && Seconds(2, out.Seconds);
            case DriverCommandKind::Shot:
            case DriverCommandKind::Dump: return Count(1, 1) && File(1);
            case DriverCommandKind::Seed: return Count(1, 1) && SeedValue(1);
            case DriverCommandKind::Quit: return Count(0, 0);
        }
        return false;
    }

private:
    const char* Kind() const { return DriverScript::KindName(out.Kind); }

    bool Fail(std::string message) {
        error = std::move(message);
        return false;
    }

    bool Count(size_t least, size_t most) {
        // ParseLine returns Blank for a line without words, so there is at least the command name
        // here and the subtraction can't wrap.
        const size_t given = words.size() - 1;
        if (given >= least && given <= most) return true;
        if (given > most)
            return Fail(fmt::format("{} takes {} argument{}, got {}", Kind(), most, most == 1 ? "" : "s", given));
        return Fail(fmt::format("{} needs {} argument{}, got {}", Kind(), least, least == 1 ? "" : "s", given));
    }

    // A negative number is already stored in `value` when it is refused. That does no harm,
    // because `out` is ParseLine's local command, which is dropped on an error.
    bool Seconds(size_t at, double& value) {
        if (!ReadNumber(words[at].Text, value) || value < 0.0)
            return Fail(fmt::format("{} needs seconds, 0 or more (got \"{}\")", Kind(), words[at].Text));
        return true;
    }

    bool Offset(size_t at, float& value) {
        double number = 0.0;
        // The range is tested on the double, before it is narrowed to float. Both ends are
        // allowed, so 1000000 passes.
        if (!ReadNumber(words[at].Text, number) || std::fabs(number) > 1e6)
            return Fail(fmt::format("{} needs an offset in pixels (got \"{}\")", Kind(), words[at].Text));
        value = static_cast<float>(number);
        return true;
    }

    bool StickAxis(size_t at, float& value) {
        double number = 0.0;
        if (!ReadNumber(words[at].Text, number) || number < -1.0 || number > 1.0)
            return Fail(fmt::format("{} needs X and Y from -1 to 1 (got \"{}\")", Kind(), words[at].Text));
        value = static_cast<float>(number);
        return true;
    }

    bool Target(size_t at) {
        if (words[at].Text.empty()) return Fail(fmt::format("{} needs an object path or a \"shown text\"", Kind()));
        // The quotes choose the kind of target: "Play" gives ByText = true, while Canvas/BtnPlay
        // without quotes is taken as a path.
        out.Target = {words[at].Quoted, words[at].Text};
        return true;
    }

    bool File(size_t at) {
        if (words[at].Text.empty()) return Fail(fmt::format("{} needs a file", Kind()));
        // Only dump lets a bare - through to Name, where it means standard output. Quoted, it
        // passes for both commands and becomes a file name below.
        if (out.Kind == DriverCommandKind::Shot && words[at].Text == "-" && !words[at].Quoted)
            return Fail("shot needs a file (a picture can't go to standard output)");
        out.Name = words[at].Text;
        if (out.Name == "-" && words[at].Quoted) out.Name = "./-";  // a quoted "-" is a file of that name
        return true;
    }

    bool KeyName(size_t at) {
        const std::string& name = words[at].Text;
        const SDL_Scancode scancode = SDL_GetScancodeFromName(name.c_str());
        const SDL_Keycode keycode = SDL_GetKeyFromName(name.c_str());
        // Both lookups must succeed, so a command that parses carries a scancode and a keycode for
        // the same name.
        if (name.empty() || scancode == SDL_SCANCODE_UNKNOWN || keycode == SDLK_UNKNOWN)
            return Fail(fmt::format("key needs an SDL key name such as W, Space or Return (got \"{}\")", name));
        out.Name = name;
        out.KeyScancode = static_cast<int>(scancode);
        out.KeyCode = static_cast<int>(keycode);
        return true;
    }

    bool SeedValue(size_t at) {
        const std::string& text = words[at].Text;
        const char* end = text.data() + text.size();
        // Reading into an unsigned 64-bit value refuses a minus sign, so -1 fails at once; 1.5
        // stops at the point, and 18446744073709551616 is out of range.
        auto [ptr, ec] = std::from_chars(text.data(), end, out.Seed);
        if (text.empty() || ec != std::errc() || ptr != end)
            return Fail(fmt::format("seed needs a whole number from 0 to 18446744073709551615 (got \"{}\")", text));
        return true;
    }

    bool ParseConditionWait() {
        if (!Count(1, 2)) return false;
        if (words[1].Text.empty()) return Fail(fmt::format("{} needs a name", Kind()));
        out.Name = words[1].Text;
        // The default goes in first and an optional third word overwrites it: "wait-popup Shop"
        // keeps 30 seconds, "wait-popup Shop 5" ends up with 5.
        out.Seconds = DriverScript::DEFAULT_TIMEOUT;
        return words.size() < 3 || Seconds(2, out.Seconds);
    }

    std::vector<Word> words;
    DriverCommand& out;
    std::string& error;
};

}  // namespace

const char* DriverScript::KindName(DriverCommandKind kind) {
    for (const KindEntry& entry : KINDS)
        if (entry.Kind == kind) return entry.Name.data();
    return "?";
}

DriverScript::LineStatus DriverScript::ParseLine(std::string_view line, int lineNumber, DriverCommand& out,
                                                 std::string& error) {
    // Has to happen before the split: IsSpace doesn't count '\r', so it would stick to the last
    // word and spoil a number or a name.
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (line.size() > MAX_LINE_LENGTH) {
        error = fmt::format("the line is longer than {} bytes", MAX_LINE_LENGTH);
        return LineStatus::Error;
    }
    std::vector<Word> words;
    if (!SplitWords(line, words, error)) return LineStatus::Error;
    // A quoted word starting with # is no comment; it goes on to the look-up and is reported as an
    // unknown command.
    if (words.empty() || (!words[0].Quoted && words[0].Text.starts_with('#'))) return LineStatus::Blank;

    // Filled in a local and moved to `out` at the end, so `out` is left as it was for a blank or
    // bad line.
    DriverCommand command;
    command.Line = lineNumber;
    bool known = false;
    for (const KindEntry& entry : KINDS) {
        // A quoted first word doesn't name a command, even when its text is in the table.
        if (!words[0].Quoted && words[0].Text == entry.Name) {
            command.Kind = entry.Kind;
            known = true;
        }
    }
    if (!known) {
        error = fmt::format("unknown command \"{}\"", words[0].Text);
        return LineStatus::Error;
    }
    // `words` is moved away here, so code after this line can't use it.
    if (!LineParser(std::move(words), command, error).Parse()) return LineStatus::Error;
    out = std::move(command);
    return LineStatus::Command;
}

bool DriverScript::Parse(std::string_view text, std::vector<DriverCommand>& out, DriverScriptError& error) {
    out.clear();
    int lineNumber = 0;
    size_t start = 0;
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        // The last line may lack a line break. When the text ends with one, `start` reaches the
        // size and the loop stops without reading an extra empty line.
        if (end == std::string_view::npos) end = text.size();
        // Blank and comment lines are counted too, so the number in an error matches the line in
        // the script.
        ++lineNumber;
        DriverCommand command;
        std::string problem;
        switch (ParseLine(text.substr(start, end - start), lineNumber, command, problem)) {
            case LineStatus::Command: out.push_back(std::move(command)); break;
            case LineStatus::Blank: break;
            case LineStatus::Error:
                error = {lineNumber, std::move(problem)};
                // Commands read before the bad line are dropped, so a caller can't run half a
                // script. An empty text, by contrast, succeeds with no commands.
                out.clear();
                return false;
        }
        start = end + 1;
    }
    return true;
}

bool DriverScript::TakesShots(const std::vector<DriverCommand>& commands) {
    for (const DriverCommand& command : commands)
        if (command.Kind == DriverCommandKind::Shot) return true;
    return false;
}

}  // namespace engine
