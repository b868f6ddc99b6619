#pragma once
// The program's window, rendering and audio. A windowed run gets a real, resizable window;
// a headless run gets no window at all, unless it asked for a screenshot or to draw its frames
// (a script that takes shots), in which case it draws into a hidden one (SDL's offscreen driver
// when there is no display).
#include "engine/render/Window.h"

#include <memory>
#include <string>

namespace app {

struct WindowHostOptions {
    bool Headless = false;
    std::string ScreenshotPath;    // empty: none
    bool DrawHeadless = false;     // headless, draw every frame all the same (a script's shots)
    int Width = 1280;
    int Height = 720;
};

class WindowHost {
public:
    // Never null. A window that can't be opened is logged; HasWindow() then answers false
    // and the program runs headless.
    static std::unique_ptr<WindowHost> Open(const WindowHostOptions& options);
    ~WindowHost();
    WindowHost(const WindowHost&) = delete;
    WindowHost& operator=(const WindowHost&) = delete;

    bool HasWindow() const { return window != nullptr; }
    bool HasVisibleWindow() const { return window != nullptr && !options.Headless; }
    // Writes the requested screenshot of the last frame. True when none was asked for.
    bool SaveScreenshot();

private:
    WindowHost() = default;
    WindowHostOptions options;
    std::unique_ptr<engine::Window> window;
    int pumpHook = 0;
};

}  // namespace app
