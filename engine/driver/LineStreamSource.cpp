/*
 * Cuts a byte stream into lines and parses them into driver commands. Next first uses up the whole
 * lines already in the buffer and reads more only when none is left, so commands that came in one
 * read are handed out one per call. Blank lines are skipped but still counted, which keeps the
 * line numbers in errors true to the input.
 */
#include "engine/driver/LineStreamSource.h"

#include <fmt/format.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace engine {

bool LineStreamSource::TakeLine(std::string& line) {
    const size_t end = buffer.find('\n');
    if (end == std::string::npos) {
        if (!closed || buffer.empty()) return false;
        line = std::move(buffer);  // the last line, without its line break
        buffer.clear();
        return true;
    }
    line = buffer.substr(0, end);
    buffer.erase(0, end + 1);
    return true;
}

LineStreamSource::Fill LineStreamSource::ReadMore() {
    pollfd waiting{fd, POLLIN, 0};
    const int ready = poll(&waiting, 1, blocking ? -1 : 0);
    // A signal (the program is asked to stop) wakes the wait: let the frame loop see it.
    if (ready <= 0) return Fill::Nothing;
    char chunk[4096];
    const ssize_t got = read(fd, chunk, sizeof chunk);
    if (got < 0 && (errno == EINTR || errno == EAGAIN)) return Fill::Nothing;
    if (got <= 0) {
        // A read error other than the two above ends the stream just as end of file does.
        closed = true;
        return Fill::Closed;
    }
    buffer.append(chunk, static_cast<size_t>(got));
    return Fill::Data;
}

DriverCommandSource::Status LineStreamSource::Next(DriverCommand& out, DriverScriptError& error) {
    for (;;) {
        std::string line;
        while (TakeLine(line)) {
            ++lineNumber;
            std::string problem;
            switch (DriverScript::ParseLine(line, lineNumber, out, problem)) {
                case DriverScript::LineStatus::Command: return Status::Command;
                case DriverScript::LineStatus::Blank: break;
                case DriverScript::LineStatus::Error: error = {lineNumber, std::move(problem)}; return Status::Error;
            }
        }
        if (closed) return Status::End;
        // TakeLine has just found no line break, so the buffer is one unfinished line, and the
        // limit stops it growing without end. It hasn't been counted yet, hence lineNumber + 1.
        if (buffer.size() > DriverScript::MAX_LINE_LENGTH) {
            error = {lineNumber + 1, fmt::format("the line is longer than {} bytes", DriverScript::MAX_LINE_LENGTH)};
            return Status::Error;
        }
        // Closed goes round once more, so a last line without its line break is taken before End
        // is reported.
        if (ReadMore() == Fill::Nothing) return Status::Pending;
    }
}

}  // namespace engine
