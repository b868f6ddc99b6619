/*
 * Creates, fills, caches and frees RGBA textures. Creation goes through CreateEmpty, which checks
 * the size and stamps the texture with the live context's number; pixels are uploaded afterwards.
 * A cached file travels from TextureCache::Load through LoadFile and CreateFromSurface to Upload.
 * BeginContext must run before textures are created, or they carry number 0 and are never deleted
 * through GL.
 */
#include "engine/render/Texture.h"

#include "engine/core/Debug.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <epoxy/gl.h>

#include <vector>

namespace engine {

namespace {

constexpr int MAX_TEXTURE_SIZE = 8192;

bool SizeInRange(int w, int h) { return w >= 1 && h >= 1 && w <= MAX_TEXTURE_SIZE && h <= MAX_TEXTURE_SIZE; }

std::shared_ptr<Texture>& WhiteSlot() {
    static std::shared_ptr<Texture> white;
    return white;
}

// Numbers are not reused, so a texture from an earlier context can't be mistaken for one of the
// current context.
uint64_t liveContext = 0;     // 0: none
uint64_t contextCounter = 0;

std::unordered_map<std::string, std::shared_ptr<Texture>>& FileCache() {
    static std::unordered_map<std::string, std::shared_ptr<Texture>> cache;
    return cache;
}

}  // namespace

// Image files and SDL surfaces run top to bottom; texture row 0 holds the top of the image,
// so texture coordinate v grows downwards through the picture and uploads need no row swap.

Texture::~Texture() {
    // A dead context has taken its textures with it, and a new one may have given the same id to
    // another texture, so deleting a stale id could destroy the wrong one.
    if (id != 0 && context != 0 && context == liveContext) glDeleteTextures(1, &id);
}

void Texture::BeginContext() { liveContext = ++contextCounter; }

void Texture::EndContext() { liveContext = 0; }

bool Texture::HasLiveContext() { return liveContext != 0; }

bool Texture::BelongsToLiveContext() const { return id != 0 && context != 0 && context == liveContext; }

std::shared_ptr<Texture> Texture::CreateEmpty(int w, int h, TextureFilter filter) {
    if (!SizeInRange(w, h)) {
        Debug::LogErrorFormat("Error: texture size {}x{} is out of range", w, h);
        return nullptr;
    }
    std::shared_ptr<Texture> texture(new Texture());
    texture->width = w;
    texture->height = h;
    texture->context = liveContext;
    glGenTextures(1, &texture->id);
    glBindTexture(GL_TEXTURE_2D, texture->id);
    // Only level 0 is uploaded, so the minifying filter must be one without mipmaps; GL's default
    // would leave the texture incomplete.
    const GLint f = filter == TextureFilter::Linear ? GL_LINEAR : GL_NEAREST;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, f);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    // Passing null instead would leave the contents undefined; zeros make the untouched areas
    // transparent.
    std::vector<uint8_t> zeros(static_cast<size_t>(w) * static_cast<size_t>(h) * 4, 0);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, zeros.data());
    return texture;
}

std::shared_ptr<Texture> Texture::CreateFromPixels(int w, int h, const uint8_t* rgba, size_t byteCount,
                                                   TextureFilter filter) {
    // The range test comes before the multiplication, so negative sizes never reach the cast. A
    // 2x2 picture needs 16 bytes; a longer buffer is accepted and its tail ignored.
    if (rgba == nullptr || !SizeInRange(w, h) || byteCount < static_cast<size_t>(w) * static_cast<size_t>(h) * 4) {
        Debug::LogErrorFormat("Error: texture pixels don't match the size {}x{}", w, h);
        return nullptr;
    }
    auto texture = CreateEmpty(w, h, filter);
    glBindTexture(GL_TEXTURE_2D, texture->id);
    // Unpack settings are context-wide state, so they are set here rather than assumed from the
    // last upload.
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, rgba);
    return texture;
}

std::shared_ptr<Texture> Texture::CreateFromSurface(SDL_Surface* surface, TextureFilter filter) {
    if (surface == nullptr) return nullptr;
    auto texture = CreateEmpty(surface->w, surface->h, filter);
    if (texture) texture->Upload(0, 0, surface);
    return texture;
}

std::shared_ptr<Texture> Texture::LoadFile(const std::string& path) {
    SDL_Surface* surface = IMG_Load(path.c_str());
    if (surface == nullptr) {
        Debug::LogErrorFormat("Error: can't read the image {}: {}", path, IMG_GetError());
        return nullptr;
    }
    auto texture = CreateFromSurface(surface);
    // CreateFromSurface copies the pixels and leaves ownership here, so the surface is freed
    // whether or not it succeeded.
    SDL_FreeSurface(surface);
    return texture;
}

void Texture::Upload(int x, int y, SDL_Surface* surface) {
    // The right and bottom edges are exclusive: a 16 wide surface fits a 64 wide texture at x = 48
    // but not at 49.
    if (surface == nullptr || x < 0 || y < 0 || x + surface->w > width || y + surface->h > height) {
        Debug::LogError("Error: texture upload outside the texture, skipped");
        return;
    }
    SDL_Surface* rgba = surface;
    if (surface->format->format != SDL_PIXELFORMAT_ABGR8888) {
        rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ABGR8888, 0);   // bytes R,G,B,A
        if (rgba == nullptr) {
            Debug::LogErrorFormat("Error: can't convert an image to RGBA: {}", SDL_GetError());
            return;
        }
    }
    glBindTexture(GL_TEXTURE_2D, id);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
    // SDL may pad its rows, and GL counts row length in pixels: a 3 pixel wide surface with a
    // pitch of 16 gives 4, so the padding is stepped over.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, rgba->pitch / 4);
    SDL_LockSurface(rgba);
    glTexSubImage2D(GL_TEXTURE_2D, 0, x, y, rgba->w, rgba->h, GL_RGBA, GL_UNSIGNED_BYTE, rgba->pixels);
    SDL_UnlockSurface(rgba);
    // Restored so that a later tightly packed upload isn't read with this surface's row length.
    glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    // Only the converted copy is freed; the caller keeps its own surface.
    if (rgba != surface) SDL_FreeSurface(rgba);
}

const std::shared_ptr<Texture>& Texture::White() {
    auto& white = WhiteSlot();
    // Built on first use, and again on the first call after ReleaseShared has emptied the slot.
    if (!white) {
        const uint8_t pixel[4] = {255, 255, 255, 255};
        white = CreateFromPixels(1, 1, pixel, sizeof(pixel), TextureFilter::Nearest);
    }
    return white;
}

// Call this before EndContext, while destructors can still delete through GL. Textures held
// elsewhere survive, since only the shared references are dropped.
void Texture::ReleaseShared() {
    WhiteSlot().reset();
    TextureCache::Clear();
}

std::shared_ptr<Texture> TextureCache::Load(const std::string& path) {
    auto& cache = FileCache();
    auto found = cache.find(path);
    if (found != cache.end()) return found->second;
    auto texture = Texture::LoadFile(path);
    // A null entry also means that a file which appears later isn't tried until Clear.
    cache.emplace(path, texture);   // a failure is cached too, so it is reported once
    return texture;
}

void TextureCache::Clear() { FileCache().clear(); }

}  // namespace engine
