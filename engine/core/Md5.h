#pragma once
// MD5 message digest (RFC 1321). Not for security: the game uses it to derive stable
// identifiers from text.
#include <array>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>

namespace engine {

class Md5 {
public:
    using Digest = std::array<uint8_t, 16>;

    Md5();
    void Update(std::span<const uint8_t> bytes);
    void Update(std::string_view text);
    // Ends the message and returns its digest; the object starts over afterwards.
    Digest Finish();

    static Digest Hash(std::span<const uint8_t> bytes);
    static Digest Hash(std::string_view text);
    static std::string ToHex(const Digest& digest);   // 32 lowercase hex digits

private:
    void Reset();
    void Transform(const uint8_t* block);
    std::array<uint32_t, 4> state{};
    std::array<uint8_t, 64> buffer{};
    uint64_t length = 0;   // bytes so far
};

}  // namespace engine
