#pragma once
// An RGBA texture on the GPU. Every texture needs a current GL context to be made; pixels
// are straight-alpha RGBA bytes, rows bottom to top as GL stores them unless said otherwise.
#include <glm/glm.hpp>

#include <cstdint>
#include <memory>
#include <string>
#include <unordered_map>

struct SDL_Surface;

namespace engine {

enum class TextureFilter { Linear, Nearest };

class Texture {
public:
    ~Texture();
    Texture(const Texture&) = delete;
    Texture& operator=(const Texture&) = delete;

    // Empty (transparent) texture of the given size; null when the size is not in [1, 8192].
    static std::shared_ptr<Texture> CreateEmpty(int width, int height, TextureFilter filter = TextureFilter::Linear);
    // From RGBA bytes, rows top to bottom (image order). Null when the size is out of range
    // or the buffer is smaller than width * height * 4.
    static std::shared_ptr<Texture> CreateFromPixels(int width, int height, const uint8_t* rgbaTopDown,
                                                     size_t byteCount, TextureFilter filter = TextureFilter::Linear);
    // From any SDL surface (converted to RGBA). Null for a null surface.
    static std::shared_ptr<Texture> CreateFromSurface(SDL_Surface* surface, TextureFilter filter = TextureFilter::Linear);
    // Loads a PNG (or any format SDL2_image reads). Null, with an error logged, when it can't.
    static std::shared_ptr<Texture> LoadFile(const std::string& path);

    // Writes a sub-rectangle from an SDL surface; (x, y) is the top-left corner in image
    // rows (row 0 at the top of the texture's image).
    void Upload(int x, int y, SDL_Surface* surface);

    unsigned GetId() const { return id; }
    int GetWidth() const { return width; }
    int GetHeight() const { return height; }
    glm::ivec2 GetSize() const { return {width, height}; }

    // The renderer marks when its GL context starts and ends; a texture that outlives its
    // context (held by a sprite past the renderer) then leaves its dead name alone.
    static void BeginContext();
    static void EndContext();
    // Whether a GL context is in use, and whether this texture was made in it.
    static bool HasLiveContext();
    bool BelongsToLiveContext() const;

    // A 1x1 white texture, shared; made on first use.
    static const std::shared_ptr<Texture>& White();
    static void ReleaseShared();

private:
    Texture() = default;
    unsigned id = 0;
    uint64_t context = 0;
    int width = 0;
    int height = 0;
};

// Loaded image files by path, so a file is read and uploaded once.
class TextureCache {
public:
    // Null (logged once per path) when the file can't be read.
    static std::shared_ptr<Texture> Load(const std::string& path);
    static void Clear();
};

}  // namespace engine
