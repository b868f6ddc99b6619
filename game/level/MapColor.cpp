#include "game/level/MapColor.h"

#include <charconv>
#include <cstdint>
#include <iterator>

namespace kuvo {

namespace {

std::optional<engine::Color> Parse(std::string_view text) {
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

}  // namespace

std::optional<engine::Color> ParseMapColor(std::string_view text) {
    // A map's looks name a few colours, each asked for by thousands of tiles and blocks: the
    // last few texts are remembered with what they read as. Texts longer than a colour are not.
    struct Remembered {
        char text[9];
        size_t size = SIZE_MAX;
        std::optional<engine::Color> colour;
    };
    static Remembered remembered[4];
    static size_t next = 0;
    if (text.size() > sizeof(Remembered::text)) return Parse(text);
    for (const Remembered& r : remembered)
        if (r.size == text.size() && text.compare(0, r.size, r.text, r.size) == 0) return r.colour;
    Remembered& r = remembered[next];
    next = (next + 1) % std::size(remembered);
    r.size = text.copy(r.text, sizeof(r.text));
    r.colour = Parse(text);
    return r.colour;
}

}  // namespace kuvo
