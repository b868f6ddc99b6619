#pragma once
// Commands read one line at a time from a file descriptor (standard input for --script -).
// Blocking, Next waits for a whole line, which is what keeps a headless run in lockstep with
// the process writing the commands; non-blocking (a windowed run), it takes what has arrived
// and answers Pending otherwise. The end of the stream ends the script; a final line without
// its line break still counts.
#include "engine/driver/DriverCommandSource.h"

#include <string>

namespace engine {

class LineStreamSource final : public DriverCommandSource {
public:
    LineStreamSource(int fd, bool blocking) : fd(fd), blocking(blocking) {}
    Status Next(DriverCommand& out, DriverScriptError& error) override;

private:
    enum class Fill { Data, Nothing, Closed };
    // Reads what the descriptor has (waiting for it when blocking).
    Fill ReadMore();
    bool TakeLine(std::string& line);

    int fd;
    bool blocking;
    bool closed = false;
    std::string buffer;
    int lineNumber = 0;
};

}  // namespace engine
