#pragma once
// Saves the last rendered frame as a PNG, in a window or headless. A run asks for one with
// Request (the --screenshot flag); frames are then rendered even without a window, and
// SaveRequested writes the file when the run ends.
#include <string>

namespace engine {

class Screenshot {
public:
    // Writes the renderer's last frame. False, with the reason logged, when there is no
    // renderer, no frame yet, or the file can't be written.
    static bool SaveLastFrame(const std::string& path);

    static void Request(std::string path);
    static bool IsRequested() { return !requested.empty(); }
    static const std::string& GetRequestedPath() { return requested; }
    // Writes the requested file, if any; false when one was asked for and could not be written.
    static bool SaveRequested();
    static void ClearRequest() { requested.clear(); }

private:
    static inline std::string requested;
};

}  // namespace engine
