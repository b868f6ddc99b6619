#pragma once
// The game's window with its OpenGL 3.3 core context. Under SDL's "offscreen" video driver
// the same code gets a real GL context without a display, so headless runs draw the same
// frames as a desktop window.
#include "engine/core/Subscription.h"

#include <glm/glm.hpp>

#include <functional>
#include <memory>
#include <string>

struct SDL_Window;
union SDL_Event;

namespace engine {

struct WindowSettings {
    std::string Title = "Kuvo";
    int Width = 1280;              // logical size, before high-DPI scaling
    int Height = 720;
    bool Hidden = false;           // headless runs and tests
    bool Resizable = true;
    bool VSync = true;
};

class Window {
public:
    // Creates the window and makes its GL context current. Null (with the reason logged)
    // when no window or no GL 3.3 context can be had.
    static std::unique_ptr<Window> Create(const WindowSettings& settings);
    ~Window();
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;

    SDL_Window* GetSDLWindow() const { return window; }
    glm::ivec2 GetSize() const;           // logical points
    glm::ivec2 GetDrawableSize() const;   // pixels
    void SetSize(int width, int height);
    void MakeCurrent();
    void Swap();

    // The program's one SDL event pump: drains the queue each frame, keeps Screen in step
    // with the drawable size, turns a close request into Application::Quit, and hands every
    // event to the listeners (input devices, text entry) in the order they were added.
    void PumpEvents();
    using EventListener = std::function<void(const SDL_Event&)>;
    // The listener hears events until the Subscription goes (see Subscription.h).
    [[nodiscard]] static Subscription AddEventListener(EventListener listener);
    // Hands one event to the listeners as the pump would (the play driver's injected input).
    static void DispatchEvent(const SDL_Event& event);

private:
    Window() = default;
    SDL_Window* window = nullptr;
    void* context = nullptr;             // SDL_GLContext
};

}  // namespace engine
