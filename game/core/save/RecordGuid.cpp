#include "game/core/save/RecordGuid.h"

#include <fmt/format.h>

namespace kuvo {

std::string RecordGuid::ToGuidText() const {
    // The GUID text form reads its first three groups little-endian and the last two byte by byte.
    auto byteOf = [](uint32_t part, int index) { return static_cast<unsigned>((part >> (8 * index)) & 0xffu); };
    return fmt::format("{:08x}-{:04x}-{:04x}-{:02x}{:02x}-{:02x}{:02x}{:02x}{:02x}{:02x}{:02x}",
                       Part1, Part2 & 0xffffu, Part2 >> 16,
                       byteOf(Part3, 0), byteOf(Part3, 1), byteOf(Part3, 2), byteOf(Part3, 3),
                       byteOf(Part4, 0), byteOf(Part4, 1), byteOf(Part4, 2), byteOf(Part4, 3));
}

}  // namespace kuvo
