/*
 * Saves the last frame as a PNG in three stages: read the pixels back, wrap them in an SDL
 * surface, then write and rename the file. A stage that fails logs its reason and returns false.
 * The requested path is one static string, so a later request replaces an earlier one.
 */
#include "engine/render/Screenshot.h"

#include "engine/core/Debug.h"
#include "engine/render/Renderer.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>

#include <cstdio>
#include <vector>

namespace engine {

bool Screenshot::SaveLastFrame(const std::string& path) {
    Renderer* renderer = Renderer::Find();
    if (renderer == nullptr) {
        Debug::LogErrorFormat("Error: no screenshot {}: nothing is rendering", path);
        return false;
    }
    std::vector<uint8_t> pixels;
    glm::ivec2 size{0};
    if (!renderer->ReadFramePixels(pixels, size)) {
        Debug::LogErrorFormat("Error: no screenshot {}: no frame has been drawn yet", path);
        return false;
    }
    // The surface borrows the vector's memory, so pixels must outlive it. At four bytes per pixel,
    // a frame 640 wide has a pitch of 2560 bytes.
    SDL_Surface* surface = SDL_CreateRGBSurfaceWithFormatFrom(pixels.data(), size.x, size.y, 32, size.x * 4,
                                                              SDL_PIXELFORMAT_ABGR8888);
    if (surface == nullptr) {
        Debug::LogErrorFormat("Error: no screenshot {}: {}", path, SDL_GetError());
        return false;
    }
    // Write beside the target and rename, so a reader never sees half a picture.
    const std::string partial = path + ".part";
    const bool written = IMG_SavePNG(surface, partial.c_str()) == 0;
    SDL_FreeSurface(surface);
    if (!written || std::rename(partial.c_str(), path.c_str()) != 0) {
        Debug::LogErrorFormat("Error: can't write the screenshot {}: {}", path, written ? "rename failed" : IMG_GetError());
        std::remove(partial.c_str());
        return false;
    }
    Debug::LogFormat("Screenshot written to {} ({}x{})", path, size.x, size.y);
    return true;
}

void Screenshot::Request(std::string path) { requested = std::move(path); }

// No request counts as success. The request stays set after saving, so a second call writes again.
bool Screenshot::SaveRequested() {
    if (requested.empty()) return true;
    return SaveLastFrame(requested);
}

}  // namespace engine
