/*
 * Digests a byte stream in 64-byte blocks. Update runs Transform on each block as it fills and
 * keeps the remainder in buffer, with length modulo 64 telling how much of it is in use. Finish
 * pads the message through the same Update, reads the digest out of state and resets, so one
 * object can serve several messages.
 */
#include "engine/core/Md5.h"

#include <cstring>

namespace engine {

namespace {

constexpr std::array<uint32_t, 64> SINES = {
    0xd76aa478, 0xe8c7b756, 0x242070db, 0xc1bdceee, 0xf57c0faf, 0x4787c62a, 0xa8304613, 0xfd469501,
    0x698098d8, 0x8b44f7af, 0xffff5bb1, 0x895cd7be, 0x6b901122, 0xfd987193, 0xa679438e, 0x49b40821,
    0xf61e2562, 0xc040b340, 0x265e5a51, 0xe9b6c7aa, 0xd62f105d, 0x02441453, 0xd8a1e681, 0xe7d3fbc8,
    0x21e1cde6, 0xc33707d6, 0xf4d50d87, 0x455a14ed, 0xa9e3e905, 0xfcefa3f8, 0x676f02d9, 0x8d2a4c8a,
    0xfffa3942, 0x8771f681, 0x6d9d6122, 0xfde5380c, 0xa4beea44, 0x4bdecfa9, 0xf6bb4b60, 0xbebfbc70,
    0x289b7ec6, 0xeaa127fa, 0xd4ef3085, 0x04881d05, 0xd9d4d039, 0xe6db99e5, 0x1fa27cf8, 0xc4ac5665,
    0xf4292244, 0x432aff97, 0xab9423a7, 0xfc93a039, 0x655b59c3, 0x8f0ccc92, 0xffeff47d, 0x85845dd1,
    0x6fa87e4f, 0xfe2ce6e0, 0xa3014314, 0x4e0811a1, 0xf7537e82, 0xbd3af235, 0x2ad7d2bb, 0xeb86d391,
};

constexpr std::array<int, 64> SHIFTS = {
    7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22, 7, 12, 17, 22,
    5, 9, 14, 20, 5, 9, 14, 20, 5, 9, 14, 20, 5, 9, 14, 20,
    4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23, 4, 11, 16, 23,
    6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21, 6, 10, 15, 21,
};

// n must be 1 to 31, as a shift by 32 would be undefined; SHIFTS stays within 4 to 23.
uint32_t RotateLeft(uint32_t x, int n) { return (x << n) | (x >> (32 - n)); }

// Built byte by byte, so the result doesn't depend on the host's byte order and p needs no
// alignment.
uint32_t ReadLittleEndian(const uint8_t* p) {
    return static_cast<uint32_t>(p[0]) | (static_cast<uint32_t>(p[1]) << 8) |
           (static_cast<uint32_t>(p[2]) << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

}  // namespace

Md5::Md5() { Reset(); }

void Md5::Reset() {
    state = {0x67452301, 0xefcdab89, 0x98badcfe, 0x10325476};
    length = 0;
}

void Md5::Transform(const uint8_t* block) {
    uint32_t m[16];
    for (int i = 0; i < 16; ++i) m[i] = ReadLittleEndian(block + 4 * i);
    uint32_t a = state[0], b = state[1], c = state[2], d = state[3];
    for (int i = 0; i < 64; ++i) {
        uint32_t f;
        int g;
        if (i < 16) { f = (b & c) | (~b & d); g = i; }
        else if (i < 32) { f = (d & b) | (~d & c); g = (5 * i + 1) % 16; }
        else if (i < 48) { f = b ^ c ^ d; g = (3 * i + 5) % 16; }
        else { f = c ^ (b | ~d); g = (7 * i) % 16; }
        const uint32_t next = d;
        d = c;
        c = b;
        b = b + RotateLeft(a + f + SINES[i] + m[g], SHIFTS[i]);
        a = next;
    }
    // The rounds' result is added to the previous state rather than replacing it, which chains
    // each block to those before it.
    state[0] += a;
    state[1] += b;
    state[2] += c;
    state[3] += d;
}

void Md5::Update(std::span<const uint8_t> bytes) {
    size_t used = static_cast<size_t>(length % 64);
    length += bytes.size();
    size_t offset = 0;
    // A block begun earlier is completed first. With 60 bytes held and 10 arriving, 4 fill the
    // buffer, which is then hashed, and the other 6 end up at its start.
    if (used > 0) {
        const size_t take = std::min(bytes.size(), 64 - used);
        std::memcpy(buffer.data() + used, bytes.data(), take);
        offset = take;
        used += take;
        if (used < 64) return;
        Transform(buffer.data());
    }
    for (; offset + 64 <= bytes.size(); offset += 64) Transform(bytes.data() + offset);
    if (offset < bytes.size()) std::memcpy(buffer.data(), bytes.data() + offset, bytes.size() - offset);
}

void Md5::Update(std::string_view text) {
    Update(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(text.data()), text.size()));
}

Md5::Digest Md5::Finish() {
    // Taken before padding, because Update counts the padding bytes in length too.
    const uint64_t bitLength = length * 8;
    const uint8_t pad = 0x80;
    Update(std::span<const uint8_t>(&pad, 1));
    // Zeros up to 56 modulo 64 leave room for the eight length bytes. A 3-byte message gets 52 of
    // them; a 56-byte one gets 63 and spills into a second block.
    const uint8_t zero = 0;
    while (length % 64 != 56) Update(std::span<const uint8_t>(&zero, 1));
    uint8_t tail[8];
    for (int i = 0; i < 8; ++i) tail[i] = static_cast<uint8_t>(bitLength >> (8 * i));
    // Completes the last block, so Update has run Transform on it before state is read.
    Update(std::span<const uint8_t>(tail, 8));
    Digest digest{};
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 4; ++j) digest[4 * i + j] = static_cast<uint8_t>(state[i] >> (8 * j));
    Reset();
    return digest;
}

Md5::Digest Md5::Hash(std::span<const uint8_t> bytes) {
    Md5 md5;
    md5.Update(bytes);
    return md5.Finish();
}

Md5::Digest Md5::Hash(std::string_view text) {
    Md5 md5;
    md5.Update(text);
    return md5.Finish();
}

std::string Md5::ToHex(const Digest& digest) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string out;
    out.reserve(32);
    for (uint8_t byte : digest) {
        out.push_back(DIGITS[byte >> 4]);
        out.push_back(DIGITS[byte & 0x0F]);
    }
    return out;
}

}  // namespace engine
