/*
 * Converts between UTF-8 bytes and code points, one code point per call. Both decoders move the
 * caller's index past what they consumed, on success or failure, so a caller loops while the index
 * is below the text's size. The index must be inside the text on entry, because the lead byte is
 * read without a bounds check.
 */
#include "engine/core/Utf8.h"

#include <array>

namespace engine {

bool TryDecodeUtf8(std::string_view text, size_t& index, uint32_t& out) {
    const auto byte = [&](size_t i) { return static_cast<uint8_t>(text[i]); };
    const uint8_t lead = byte(index);
    int extra = 0;
    uint32_t cp = 0;
    if (lead < 0x80) { ++index; out = lead; return true; }
    if ((lead & 0xE0) == 0xC0) { extra = 1; cp = lead & 0x1F; }
    else if ((lead & 0xF0) == 0xE0) { extra = 2; cp = lead & 0x0F; }
    else if ((lead & 0xF8) == 0xF0) { extra = 3; cp = lead & 0x07; }
    else { ++index; return false; }
    if (index + static_cast<size_t>(extra) >= text.size()) {   // sequence cut short
        ++index;
        return false;
    }
    for (int i = 1; i <= extra; ++i) {
        const uint8_t next = byte(index + static_cast<size_t>(i));
        if ((next & 0xC0) != 0x80) { ++index; return false; }
        cp = (cp << 6) | (next & 0x3F);
    }
    // Indexed by the number of continuation bytes. C0 80 decodes to 0, below the 0x80 its length
    // requires, so it is refused as overlong. Its bytes had the right shape, so the whole sequence
    // is skipped here, not one byte.
    static constexpr std::array<uint32_t, 4> MIN_FOR_LENGTH{0, 0x80, 0x800, 0x10000};
    if (cp < MIN_FOR_LENGTH[static_cast<size_t>(extra)] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        index += static_cast<size_t>(extra) + 1;
        return false;
    }
    index += static_cast<size_t>(extra) + 1;
    out = cp;
    return true;
}

uint32_t DecodeUtf8(std::string_view text, size_t& index) {
    uint32_t cp = 0;
    return TryDecodeUtf8(text, index, cp) ? cp : 0xFFFD;
}

void AppendUtf8(std::string& out, uint32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        // U+20AC comes out as E2 82 AC: the top 4 bits, then two groups of 6.
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

}  // namespace engine
