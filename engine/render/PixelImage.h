#pragma once
// A picture made in code: straight-alpha RGBA bytes, rows top to bottom (image order). It
// lives on the CPU and becomes a texture the first time it is drawn, and again after the GL
// context changes, so code may make one before any renderer exists or in a run without one.
#include "engine/render/Texture.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace engine {

class PixelImage {
public:
    // Null, logged, when the size is not in [1, 8192] or the bytes don't cover it.
    static std::shared_ptr<const PixelImage> Create(int width, int height, std::vector<uint8_t> rgbaTopDown);

    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    const std::vector<uint8_t>& GetPixels() const { return pixels; }

    // The texture for the GL context in use, uploaded on first need; null without a context.
    Texture* FindTexture() const;

private:
    PixelImage(int width, int height, std::vector<uint8_t> rgba)
        : width(width), height(height), pixels(std::move(rgba)) {}
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    mutable std::shared_ptr<Texture> texture;  // of the context it was made in
};

}  // namespace engine
