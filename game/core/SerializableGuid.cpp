/*
 * Converts the four-part identifier to and from GUID bytes and fixed-width hex text. ReadPart and
 * WritePart must keep the same byte order, or a round trip changes the value.
 */
#include "game/core/SerializableGuid.h"

#include "engine/core/Debug.h"

#include <charconv>
#include <fmt/format.h>

namespace kuvo {

namespace {

// Bytes 78 56 34 12 give 0x12345678. Each byte is widened first because a plain shift would work
// on signed int.
uint32_t ReadPart(const engine::Guid::Bytes& bytes, size_t offset) {
    return static_cast<uint32_t>(bytes[offset]) | (static_cast<uint32_t>(bytes[offset + 1]) << 8) |
           (static_cast<uint32_t>(bytes[offset + 2]) << 16) | (static_cast<uint32_t>(bytes[offset + 3]) << 24);
}

void WritePart(engine::Guid::Bytes& bytes, size_t offset, uint32_t part) {
    for (size_t i = 0; i < 4; ++i) bytes[offset + i] = static_cast<uint8_t>(part >> (8 * i));
}

// from_chars stops quietly at the first character that isn't hex, so "12G45678" would pass as 0x12
// without the end test.
bool ParseHexPart(std::string_view text, uint32_t& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out, 16);
    return ec == std::errc() && ptr == end;
}

}  // namespace

SerializableGuid::SerializableGuid(const engine::Guid& guid) {
    const auto& bytes = guid.ToByteArray();
    Part1 = ReadPart(bytes, 0);
    Part2 = ReadPart(bytes, 4);
    Part3 = ReadPart(bytes, 8);
    Part4 = ReadPart(bytes, 12);
}

engine::Guid SerializableGuid::ToGuid() const {
    engine::Guid::Bytes bytes{};
    WritePart(bytes, 0, Part1);
    WritePart(bytes, 4, Part2);
    WritePart(bytes, 8, Part3);
    WritePart(bytes, 12, Part4);
    return engine::Guid(bytes);
}

SerializableGuid SerializableGuid::NewGuid() { return SerializableGuid(engine::Guid::NewGuid()); }

std::string SerializableGuid::NewStringGuid() { return engine::Guid::NewGuid().ToString(); }

// Prints part values, not bytes in order: leading bytes 78 56 34 12 appear as 12345678.
std::string SerializableGuid::ToHexString() const {
    return fmt::format("{:08X}{:08X}{:08X}{:08X}", Part1, Part2, Part3, Part4);
}

SerializableGuid SerializableGuid::FromHexString(std::string_view text) {
    if (text.size() != 32) return Empty;
    SerializableGuid result;
    uint32_t* parts[] = {&result.Part1, &result.Part2, &result.Part3, &result.Part4};
    for (size_t i = 0; i < 4; ++i) {
        if (!ParseHexPart(text.substr(i * 8, 8), *parts[i])) {
            engine::Debug::LogErrorFormat("Error: \"{}\" is not a hexadecimal identifier", text);
            // Returns Empty, not `result`, which may already hold earlier groups.
            return Empty;
        }
    }
    return result;
}

}  // namespace kuvo
