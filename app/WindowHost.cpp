/*
 * Brings up audio, then a window, rendering and the event pump, and takes them down in reverse
 * dependency order. Open stops early at whichever step is not wanted or fails, and still returns a
 * host, so the destructor has to cope with any of these partial states. The options are copied
 * into the host because SaveScreenshot needs the path after the run.
 */
#include "app/WindowHost.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Application.h"
#include "engine/core/Debug.h"
#include "engine/render/FontLibrary.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Screenshot.h"

#include <SDL2/SDL.h>

#include <cstdlib>

namespace app {

std::unique_ptr<WindowHost> WindowHost::Open(const WindowHostOptions& options) {
    std::unique_ptr<WindowHost> host(new WindowHost());
    host->options = options;
    // Nobody listens to a headless run: mix into SDL's dummy device unless told otherwise.
    if (options.Headless && std::getenv("SDL_AUDIODRIVER") == nullptr) SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    engine::AudioSystem::Initialise();   // no device: silent, already logged

    const bool wantsScreenshot = !options.ScreenshotPath.empty();
    // A headless run that draws nothing ends here with audio only: window stays null and pumpHook
    // stays 0.
    if (options.Headless && !wantsScreenshot && !options.DrawHeadless) return host;
    if (options.Headless && std::getenv("SDL_VIDEODRIVER") == nullptr) {
        // Draw without needing a display.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    }
    engine::WindowSettings settings;
    settings.Title = "Fruit Bite";
    settings.Width = options.Width;
    settings.Height = options.Height;
    settings.Hidden = options.Headless;
    host->window = engine::Window::Create(settings);
    if (!host->window) {
        if (wantsScreenshot) engine::Debug::LogError("Error: no window and no GL context: the screenshot can't be drawn");
        else if (options.Headless) engine::Debug::LogWarning("No GL context: the script's shots can't be taken");
        else engine::Debug::LogError("Error: the window can't be opened; running headless");
        return host;
    }
    if (!engine::RenderSystem::Start(host->window.get(), options.Headless, {options.Width, options.Height})) {
        engine::Debug::LogError("Error: rendering can't start");
        // Dropping the window makes HasWindow answer false, so callers treat failed rendering like
        // a missing window.
        host->window.reset();
        return host;
    }
    if (wantsScreenshot) engine::Screenshot::Request(options.ScreenshotPath);
    if (options.DrawHeadless) engine::RenderSystem::SetDrawHeadless(true);
    engine::Window* window = host->window.get();
    // The hook holds a raw pointer to the window, so it must be removed before the window is
    // destroyed.
    host->pumpHook = engine::Application::AddHook(engine::FrameStage::PollEvents, 0, [window] { window->PumpEvents(); });
    return host;
}

WindowHost::~WindowHost() {
    // Zero means that Open never got as far as adding the hook.
    if (pumpHook != 0) engine::Application::RemoveHook(pumpHook);
    engine::Screenshot::ClearRequest();
    // Rendering was started on this window, so it stops while the window still exists.
    engine::RenderSystem::Stop();
    window.reset();
    engine::FontLibrary::Shutdown();
    engine::AudioSystem::Shutdown();
}

bool WindowHost::SaveScreenshot() {
    if (options.ScreenshotPath.empty()) return true;
    // Covers a run whose window or renderer never started; without a requested path the method has
    // already answered true.
    if (!engine::RenderSystem::IsRunning()) {
        engine::Debug::LogErrorFormat("Error: no screenshot written to {}: nothing was drawn", options.ScreenshotPath);
        return false;
    }
    return engine::Screenshot::SaveLastFrame(options.ScreenshotPath);
}

}  // namespace app
