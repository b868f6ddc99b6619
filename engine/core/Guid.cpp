/*
 * Makes, prints and parses 16-byte identifiers. ToString and Parse both go through TEXT_ORDER, one
 * reading the bytes in that order and the other writing them back, so a parsed text prints as the
 * same identifier in lowercase. NewGuid fills the bytes at random and then fixes the version and
 * variant bits.
 */
#include "engine/core/Guid.h"

#include <random>

namespace engine {

namespace {

// Byte order of the printed hex pairs: fields one to three are little-endian in memory.
constexpr std::array<int, 16> TEXT_ORDER = {3, 2, 1, 0, 5, 4, 7, 6, 8, 9, 10, 11, 12, 13, 14, 15};

bool IsDashPosition(size_t i) { return i == 8 || i == 13 || i == 18 || i == 23; }

int HexValue(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

}  // namespace

Guid Guid::NewGuid() {
    static std::random_device device;
    Bytes bytes{};
    for (size_t i = 0; i < bytes.size(); i += 4) {
        const uint32_t word = device();
        for (size_t j = 0; j < 4; ++j) bytes[i + j] = static_cast<uint8_t>(word >> (8 * j));
    }
    // Byte 7 is the high byte of the little-endian third field, so the 4 becomes the first digit
    // of the third printed group: 0xB7 turns into 0x47.
    bytes[7] = static_cast<uint8_t>((bytes[7] & 0x0F) | 0x40);   // version 4 (high nibble of field three)
    bytes[8] = static_cast<uint8_t>((bytes[8] & 0x3F) | 0x80);   // RFC 4122 variant
    return Guid(bytes);
}

std::string Guid::ToString() const {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string out;
    out.reserve(36);
    for (size_t i = 0; i < TEXT_ORDER.size(); ++i) {
        if (i == 4 || i == 6 || i == 8 || i == 10) out.push_back('-');
        const uint8_t byte = bytes[TEXT_ORDER[i]];
        out.push_back(DIGITS[byte >> 4]);
        out.push_back(DIGITS[byte & 0x0F]);
    }
    return out;
}

std::optional<Guid> Guid::Parse(std::string_view text) {
    if (text.size() != 36) return std::nullopt;
    std::array<uint8_t, 16> inTextOrder{};
    size_t pair = 0;
    // The length check and the even digit groups keep text[i + 1] in range: the last pair starts
    // at 34, and exactly 16 pairs are stored.
    for (size_t i = 0; i < text.size();) {
        if (IsDashPosition(i)) {
            if (text[i] != '-') return std::nullopt;
            ++i;
            continue;
        }
        const int high = HexValue(text[i]);
        const int low = HexValue(text[i + 1]);
        if (high < 0 || low < 0) return std::nullopt;
        inTextOrder[pair++] = static_cast<uint8_t>(high * 16 + low);
        i += 2;
    }
    Bytes bytes{};
    for (size_t i = 0; i < 16; ++i) bytes[TEXT_ORDER[i]] = inTextOrder[i];
    return Guid(bytes);
}

}  // namespace engine
