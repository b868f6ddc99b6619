#include "game/level/MapColor.h"

#include <charconv>

namespace kuvo {

std::optional<engine::Color> ParseMapColor(std::string_view text) {
    if (text.size() != 7 && text.size() != 9) return std::nullopt;
    if (text.front() != '#') return std::nullopt;
    float channels[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    for (size_t i = 0; i * 2 + 1 < text.size(); ++i) {
        unsigned value = 0;
        const char* begin = text.data() + 1 + i * 2;
        auto [ptr, ec] = std::from_chars(begin, begin + 2, value, 16);
        if (ec != std::errc() || ptr != begin + 2) return std::nullopt;
        channels[i] = static_cast<float>(value) / 255.0f;
    }
    return engine::Color(channels[0], channels[1], channels[2], channels[3]);
}

}  // namespace kuvo
