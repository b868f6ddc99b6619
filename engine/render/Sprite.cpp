/*
 * Describes a picture by where it comes from and turns that into a texture page, a UV rectangle
 * and a pixel size on demand. The factories only record a source, and an empty or null one yields
 * a sprite of kind None. Resolve does the costly work at draw time, so sprites can be built before
 * any GL context exists.
 */
#include "engine/render/Sprite.h"

#include "engine/render/FontLibrary.h"
#include "engine/render/GlyphAtlas.h"

namespace engine {

Sprite Sprite::FromEmoji(std::string_view emoji) {
    Sprite sprite;
    if (emoji.empty()) return sprite;
    sprite.kind = Kind::Emoji;
    sprite.source = std::string(emoji);
    return sprite;
}

Sprite Sprite::FromFile(std::string path) {
    Sprite sprite;
    if (path.empty()) return sprite;
    sprite.kind = Kind::File;
    sprite.source = std::move(path);
    return sprite;
}

Sprite Sprite::FromTexture(std::shared_ptr<engine::Texture> texture, glm::vec4 pixelRect) {
    Sprite sprite;
    if (!texture) return sprite;
    sprite.kind = Kind::Texture;
    // A rectangle without a positive width and height means the whole texture, and its x and y are
    // dropped too. This must run before texture is moved from below.
    if (pixelRect.z <= 0.0f || pixelRect.w <= 0.0f) pixelRect = {0.0f, 0.0f, texture->GetWidth(), texture->GetHeight()};
    sprite.pixelRect = pixelRect;
    sprite.texture = std::move(texture);
    return sprite;
}

Sprite Sprite::FromPixels(std::shared_ptr<const PixelImage> image) {
    Sprite sprite;
    if (!image) return sprite;
    sprite.kind = Kind::Pixels;
    // The size is stored here so Resolve can report it without asking the picture again.
    sprite.pixelRect = {0.0f, 0.0f, static_cast<float>(image->GetWidth()), static_cast<float>(image->GetHeight())};
    sprite.pixels = std::move(image);
    return sprite;
}

Sprite Sprite::WithBorder(glm::vec4 leftBottomRightTop) const {
    Sprite copy = *this;
    copy.border = glm::max(leftBottomRightTop, glm::vec4(0.0f));
    return copy;
}

bool Sprite::Resolve(ResolvedSprite& out) const {
    switch (kind) {
    case Kind::None:
        return false;
    case Kind::Emoji: {
        // Interned once and kept, with 0 meaning not done yet. The id is only a cache, so equality
        // leaves it out.
        if (emojiId == 0) emojiId = FontLibrary::InternEmoji(source);
        const GlyphImage& image = GlyphAtlas::Shared().GetEmoji(emojiId);
        if (image.Region.Page == nullptr) return false;
        out.Page = image.Region.Page;
        out.Uv = image.Region.Uv;
        out.PixelSize = glm::vec2(image.Region.Size);
        return true;
    }
    case Kind::File: {
        auto loaded = TextureCache::Load(source);
        if (!loaded) return false;
        out.Page = loaded.get();   // the cache keeps it alive
        out.Uv = {0.0f, 0.0f, 1.0f, 1.0f};
        out.PixelSize = glm::vec2(loaded->GetSize());
        return true;
    }
    case Kind::Texture: {
        const glm::vec2 size(texture->GetSize());
        out.Page = texture.get();
        // Pixels become fractions of the texture: in a 256x128 texture, the rectangle (64, 32, 64,
        // 32) gives u 0.25 to 0.5 and v 0.25 to 0.5.
        out.Uv = {pixelRect.x / size.x, pixelRect.y / size.y, (pixelRect.x + pixelRect.z) / size.x,
                  (pixelRect.y + pixelRect.w) / size.y};
        out.PixelSize = {pixelRect.z, pixelRect.w};
        return true;
    }
    case Kind::Pixels: {
        Texture* uploaded = pixels->FindTexture();
        if (uploaded == nullptr) return false;
        out.Page = uploaded;   // the picture keeps it alive
        out.Uv = {0.0f, 0.0f, 1.0f, 1.0f};
        out.PixelSize = {pixelRect.z, pixelRect.w};
        return true;
    }
    }
    return false;
}

}  // namespace engine
