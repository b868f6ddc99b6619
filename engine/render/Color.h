#pragma once
// Colours are straight-alpha RGBA in [0, 1].
#include <glm/glm.hpp>

#include <algorithm>
#include <cstdint>

namespace engine {

using Color = glm::vec4;

namespace Colors {
inline constexpr Color WHITE{1.0f, 1.0f, 1.0f, 1.0f};
inline constexpr Color BLACK{0.0f, 0.0f, 0.0f, 1.0f};
inline constexpr Color CLEAR{0.0f, 0.0f, 0.0f, 0.0f};
}  // namespace Colors

// Packs a colour into four bytes (R, G, B, A in memory order), clamping each channel.
inline uint32_t PackColor(const Color& c) {
    auto byte = [](float v) {
        if (!(v > 0.0f)) return 0u;          // NaN and negatives
        if (v >= 1.0f) return 255u;
        return static_cast<uint32_t>(v * 255.0f + 0.5f);
    };
    return byte(c.r) | (byte(c.g) << 8) | (byte(c.b) << 16) | (byte(c.a) << 24);
}

}  // namespace engine
