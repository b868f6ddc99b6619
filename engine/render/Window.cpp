/*
 * Owns the SDL window and its GL context, and feeds SDL's events to the rest of the engine. Create
 * sets up the video system, the GL library, the context attributes, the window and the context in
 * that order, and hands Screen its first size and DPI. PumpEvents then drains the queue, updates
 * Screen and passes each event on through DispatchEvent. The listener list is static, so
 * subscriptions belong to no particular window and outlive them all.
 */
#include "engine/render/Window.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/core/Event.h"
#include "engine/render/Screen.h"

#include <SDL2/SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <utility>
#include <vector>

namespace engine {

namespace {

// Never destroyed: listeners held by statics may be released after main returns.
Event<const SDL_Event&>& Listeners() {
    // Built on the first call, so code running before main can already subscribe.
    static auto* listeners = new Event<const SDL_Event&>();
    return *listeners;
}

}  // namespace

Subscription Window::AddEventListener(EventListener listener) { return Listeners().AddListener(std::move(listener)); }

void Window::PumpEvents() {
    SDL_Event event;
    while (SDL_PollEvent(&event) != 0) {
        if (event.type == SDL_QUIT) Application::Quit();
        // SDL sends SIZE_CHANGED for resizes made by code as well as by the user. The event
        // carries logical points, so the pixel size is asked for instead, and Screen has it before
        // the listeners run.
        if (event.type == SDL_WINDOWEVENT && event.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
            const glm::ivec2 drawable = GetDrawableSize();
            Screen::SetSize(drawable.x, drawable.y);
        }
        DispatchEvent(event);
    }
}

// An event given here directly skips the quit and resize handling in PumpEvents.
void Window::DispatchEvent(const SDL_Event& event) { Listeners().Invoke(event); }

std::unique_ptr<Window> Window::Create(const WindowSettings& settings) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        Debug::LogErrorFormat("Error: can't start the video system: {}", SDL_GetError());
        return nullptr;
    }
    // Load the GL library once and keep it: SDL would otherwise unload it with the last
    // window, and memory the driver keeps would then point into code that is gone.
    static bool libraryLoaded = false;
    // The flag is set only after a successful load, so a failed Create can be tried again.
    if (!libraryLoaded) {
        if (SDL_GL_LoadLibrary(nullptr) != 0) {
            Debug::LogErrorFormat("Error: can't load the OpenGL library: {}", SDL_GetError());
            return nullptr;
        }
        libraryLoaded = true;
    }
    // SDL reads these attributes while creating the window and context, so they must be set first.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_CORE);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (settings.Resizable) flags |= SDL_WINDOW_RESIZABLE;
    if (settings.Hidden) flags |= SDL_WINDOW_HIDDEN;
    std::unique_ptr<Window> result(new Window());
    result->window = SDL_CreateWindow(settings.Title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      settings.Width, settings.Height, flags);
    if (result->window == nullptr) {
        Debug::LogErrorFormat("Error: can't open a window: {}", SDL_GetError());
        return nullptr;
    }
    // SDL also makes the new context current, which the epoxy and glGetString calls below need.
    result->context = SDL_GL_CreateContext(result->window);
    if (result->context == nullptr) {
        Debug::LogErrorFormat("Error: can't create an OpenGL 3.3 context: {}", SDL_GetError());
        return nullptr;   // the destructor closes the window
    }
    // epoxy reports ten times the major version plus the minor, so 3.3 reads as 33.
    if (epoxy_gl_version() < 33) {
        Debug::LogErrorFormat("Error: OpenGL 3.3 is needed, this context offers {}", epoxy_gl_version());
        return nullptr;
    }
    SDL_GL_SetSwapInterval(settings.VSync && !settings.Hidden ? 1 : 0);
    const glm::ivec2 drawable = result->GetDrawableSize();
    Screen::SetSize(drawable.x, drawable.y);
    const glm::ivec2 logical = result->GetSize();
    // A 1280-point window with 2560 pixels across gets twice DEFAULT_DPI. The test avoids dividing
    // by zero.
    if (logical.x > 0) Screen::SetDpi(Screen::DEFAULT_DPI * static_cast<float>(drawable.x) / static_cast<float>(logical.x));
    Debug::LogFormat("Window {}x{} ({}x{} pixels), {}", logical.x, logical.y, drawable.x, drawable.y,
                     reinterpret_cast<const char*>(glGetString(GL_RENDERER)));
    return result;
}

// Also runs when Create gives up halfway, so either handle may still be null. The context goes
// before the window it was made for.
Window::~Window() {
    if (context != nullptr) SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context));
    // The video system and its GL library stay up for the next window (see Create).
    if (window != nullptr) SDL_DestroyWindow(window);
}

glm::ivec2 Window::GetSize() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    return {w, h};
}

glm::ivec2 Window::GetDrawableSize() const {
    int w = 0, h = 0;
    SDL_GL_GetDrawableSize(window, &w, &h);
    return {w, h};
}

// Screen is not touched here; it follows when PumpEvents meets the resulting size event.
void Window::SetSize(int width, int height) {
    if (width > 0 && height > 0) SDL_SetWindowSize(window, width, height);
}

void Window::MakeCurrent() { SDL_GL_MakeCurrent(window, static_cast<SDL_GLContext>(context)); }

void Window::Swap() { SDL_GL_SwapWindow(window); }

}  // namespace engine
