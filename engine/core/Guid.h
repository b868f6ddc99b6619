#pragma once
// A 128-bit globally unique identifier in the common 16-byte layout: the first field (32 bits)
// and the next two (16 bits each) are stored little-endian, the last eight bytes as they are.
// Text form: 32 lowercase hex digits grouped 8-4-4-4-12, fields printed most significant first.
#include <array>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Guid {
public:
    using Bytes = std::array<uint8_t, 16>;

    constexpr Guid() = default;
    explicit constexpr Guid(const Bytes& value) : bytes(value) {}

    // A new random (version 4) identifier from the system's entropy source; never from the
    // seedable game generator, so identifiers differ between runs with the same seed.
    static Guid NewGuid();
    static constexpr Guid Empty() { return Guid(); }
    // Parses the 8-4-4-4-12 form (either case); nothing when the text isn't one.
    static std::optional<Guid> Parse(std::string_view text);

    const Bytes& ToByteArray() const { return bytes; }
    std::string ToString() const;
    bool IsEmpty() const { return *this == Guid(); }

    friend constexpr bool operator==(const Guid& a, const Guid& b) { return a.bytes == b.bytes; }

private:
    Bytes bytes{};
};

}  // namespace engine

template <> struct std::hash<engine::Guid> {
    size_t operator()(const engine::Guid& guid) const noexcept {
        size_t h = 1469598103934665603ull;
        for (uint8_t b : guid.ToByteArray()) h = (h ^ b) * 1099511628211ull;
        return h;
    }
};
