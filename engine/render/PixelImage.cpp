/*
 * Checks pixel bytes on the way in and keeps them, so that a texture can be made from them again
 * for each new GL context.
 */
#include "engine/render/PixelImage.h"

#include "engine/core/Debug.h"

namespace engine {

namespace {
constexpr int MAX_SIZE = 8192;
}

std::shared_ptr<const PixelImage> PixelImage::Create(int width, int height, std::vector<uint8_t> rgbaTopDown) {
    // Checked first, so the byte count is multiplied only for sides of 1 to 8192. A 2x3 picture
    // needs 2 * 3 * 4 = 24 bytes; extra bytes are accepted.
    const bool sized = width >= 1 && height >= 1 && width <= MAX_SIZE && height <= MAX_SIZE;
    if (!sized || rgbaTopDown.size() < static_cast<size_t>(width) * static_cast<size_t>(height) * 4) {
        Debug::LogErrorFormat("Error: a picture of {}x{} needs {} bytes, got {}", width, height,
                              sized ? static_cast<size_t>(width) * static_cast<size_t>(height) * 4 : 0,
                              rgbaTopDown.size());
        return nullptr;
    }
    // The constructor is private, so std::make_shared couldn't reach it.
    return std::shared_ptr<const PixelImage>(new PixelImage(width, height, std::move(rgbaTopDown)));
}

Texture* PixelImage::FindTexture() const {
    if (!Texture::HasLiveContext()) return nullptr;
    // A texture of an earlier context is a dead name: make the picture again in this one.
    if (!texture || !texture->BelongsToLiveContext()) {
        texture = Texture::CreateFromPixels(width, height, pixels.data(), pixels.size());
    }
    return texture.get();
}

}  // namespace engine
