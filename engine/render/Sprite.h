#pragma once
// What an image or a sprite renderer shows: an emoji, a picture file, a region of a texture,
// a picture made in code, or nothing (a plain coloured rectangle). A small value: copying one copies a string or a
// shared pointer. The picture itself is found, loaded or baked when first drawn.
#include "engine/render/PixelImage.h"
#include "engine/render/Texture.h"

#include <glm/glm.hpp>

#include <memory>
#include <string>
#include <string_view>

namespace engine {

struct ResolvedSprite {
    Texture* Page = nullptr;       // null: nothing could be loaded
    glm::vec4 Uv{0.0f, 0.0f, 1.0f, 1.0f};   // u0, v0 (top-left), u1, v1; v grows downwards
    glm::vec2 PixelSize{0.0f};
};

class Sprite {
public:
    enum class Kind : uint8_t { None, Emoji, File, Texture, Pixels };

    Sprite() = default;
    static Sprite FromEmoji(std::string_view emoji);
    static Sprite FromFile(std::string path);
    // pixelRect: x, y (top-left, image rows), width, height; the whole texture when omitted.
    static Sprite FromTexture(std::shared_ptr<engine::Texture> texture, glm::vec4 pixelRect = glm::vec4(0.0f));
    // The whole of a picture made in code; it needs no GL context until it is drawn.
    static Sprite FromPixels(std::shared_ptr<const PixelImage> image);

    // Nine-slice borders in the sprite's pixels: left, bottom, right, top.
    Sprite WithBorder(glm::vec4 leftBottomRightTop) const;
    const glm::vec4& GetBorder() const { return border; }
    bool HasBorder() const { return border != glm::vec4(0.0f); }

    Kind GetKind() const { return kind; }
    bool IsNone() const { return kind == Kind::None; }
    const std::string& GetSource() const { return source; }   // the emoji text or the file path

    // Finds the pixels to draw (needs a current GL context for files and emoji). False when
    // there is nothing to draw: an empty sprite, an unreadable file or an unknown emoji.
    bool Resolve(ResolvedSprite& out) const;

    friend bool operator==(const Sprite& a, const Sprite& b) {
        return a.kind == b.kind && a.source == b.source && a.texture == b.texture && a.pixels == b.pixels
               && a.pixelRect == b.pixelRect && a.border == b.border;
    }

private:
    Kind kind = Kind::None;
    std::string source;
    std::shared_ptr<engine::Texture> texture;
    std::shared_ptr<const PixelImage> pixels;
    glm::vec4 pixelRect{0.0f};
    glm::vec4 border{0.0f};
    mutable uint32_t emojiId = 0;
};

}  // namespace engine
