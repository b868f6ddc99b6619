#include "game/ui/theme/ThemeSprites.h"

#include "engine/render/PixelImage.h"
#include "engine/ui/Image.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/glm.hpp>
#include <map>
#include <vector>

namespace kuvo {

namespace {

constexpr float PI = 3.14159265358979f;

uint8_t ToByte(float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); }

// A picture of 2R + 2 pixels square: a corner of R pixels on each side and a two-pixel middle
// that the nine-slice stretches.
engine::Sprite MakeRoundedRect(int radiusPixels) {
    const int size = radiusPixels * 2 + 2;
    std::vector<uint8_t> rgba(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            uint8_t* p = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4];
            p[0] = p[1] = p[2] = 255;
            p[3] = ToByte(ThemeSprites::RoundedCoverage(radiusPixels, x, y));
        }
    }
    const float r = static_cast<float>(radiusPixels);
    return engine::Sprite::FromPixels(engine::PixelImage::Create(size, size, std::move(rgba))).WithBorder({r, r, r, r});
}

// Signed distance from p to a closed polygon: positive inside.
float SignedDistance(glm::vec2 p, const std::array<glm::vec2, 10>& polygon) {
    float nearest = 1e9f;
    bool inside = false;
    for (size_t i = 0, j = polygon.size() - 1; i < polygon.size(); j = i++) {
        const glm::vec2 a = polygon[j], b = polygon[i];
        const glm::vec2 ab = b - a;
        const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
        nearest = std::min(nearest, glm::length(p - (a + ab * t)));
        if ((a.y > p.y) != (b.y > p.y) && p.x < a.x + (p.y - a.y) / (b.y - a.y) * (b.x - a.x)) inside = !inside;
    }
    return inside ? nearest : -nearest;
}

engine::Sprite MakeStar() {
    const int size = ThemeSprites::STAR_PIXELS;
    const float s = static_cast<float>(size);
    // A chubby star (inner radius half the outer) drawn smaller, then grown by `rounding` so
    // its points come out round, as casual games draw them.
    const float rounding = 0.07f * s;
    const float outer = 0.47f * s - rounding;
    const float inner = outer * 0.5f;
    const glm::vec2 centre{0.5f * s, 0.53f * s};  // image rows run down: the points' weight sits low
    std::array<glm::vec2, 10> star{};
    for (int i = 0; i < 10; ++i) {
        const float angle = -PI * 0.5f + static_cast<float>(i) * PI / 5.0f;  // the first point upwards
        const float radius = i % 2 == 0 ? outer : inner;
        star[static_cast<size_t>(i)] = centre + glm::vec2(std::cos(angle), std::sin(angle)) * radius;
    }
    const float rim = 0.075f * s;
    std::vector<uint8_t> rgba(static_cast<size_t>(size) * static_cast<size_t>(size) * 4);
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            const glm::vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
            const float depth = SignedDistance(p, star) + rounding;  // inside the rounded star
            const float rimBlend = std::clamp((depth - rim) / 1.5f + 0.5f, 0.0f, 1.0f);
            const float shade = 0.70f + 0.30f * rimBlend - 0.08f * rimBlend * (p.y / s);
            uint8_t* px = &rgba[(static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)) * 4];
            px[0] = px[1] = px[2] = ToByte(shade);
            px[3] = ToByte(depth + 0.5f);
        }
    }
    return engine::Sprite::FromPixels(engine::PixelImage::Create(size, size, std::move(rgba)));
}

engine::Sprite MakeVerticalShade() {
    constexpr int HEIGHT = 128;
    std::vector<uint8_t> rgba(static_cast<size_t>(HEIGHT) * 2 * 4);
    for (int y = 0; y < HEIGHT; ++y) {
        const float t = (static_cast<float>(y) + 0.5f) / HEIGHT;  // 0 at the top row
        const uint8_t v = ToByte(1.0f - 0.18f * t * t);
        for (int x = 0; x < 2; ++x) {
            uint8_t* p = &rgba[(static_cast<size_t>(y) * 2 + static_cast<size_t>(x)) * 4];
            p[0] = p[1] = p[2] = v;
            p[3] = 255;
        }
    }
    return engine::Sprite::FromPixels(engine::PixelImage::Create(2, HEIGHT, std::move(rgba)));
}

}  // namespace

float ThemeSprites::RoundedCoverage(int radiusPixels, int x, int y) {
    const float r = static_cast<float>(radiusPixels);
    const float size = r * 2.0f + 2.0f;
    const glm::vec2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
    // The nearest point of the rectangle shrunk by the radius: the corner circles' centres.
    const glm::vec2 core = glm::clamp(p, glm::vec2(r), glm::vec2(size - r));
    return std::clamp(r - glm::length(p - core) + 0.5f, 0.0f, 1.0f);
}

engine::Sprite ThemeSprites::RoundedRect(float radius) {
    const int units = std::isfinite(radius) ? std::clamp(static_cast<int>(std::lround(radius)), 0, MAX_RADIUS) : 0;
    if (units == 0) return {};
    static std::map<int, engine::Sprite> made;
    auto found = made.find(units);
    if (found != made.end()) return found->second;
    engine::Sprite sprite = MakeRoundedRect(static_cast<int>(static_cast<float>(units) * PIXELS_PER_UNIT));
    made.emplace(units, sprite);
    return sprite;
}

void ThemeSprites::ApplyRoundedRect(engine::Image& image, float radius) {
    // The multiplier first: the sprite and type setters queue the layout that reads it.
    image.pixelsPerUnitMultiplier = PIXELS_PER_UNIT;
    image.SetSprite(RoundedRect(radius));
    image.SetType(engine::Image::Type::Sliced);
}

engine::Sprite ThemeSprites::VerticalShade() {
    static const engine::Sprite shade = MakeVerticalShade();
    return shade;
}

engine::Sprite ThemeSprites::Star() {
    static const engine::Sprite star = MakeStar();
    return star;
}

}  // namespace kuvo
