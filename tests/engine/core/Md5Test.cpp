/*
 * Compares Md5 digests with known values, then checks that feeding the same bytes in pieces
 * through Update and Finish agrees with the one-call Hash.
 */
#include "engine/core/Md5.h"

#include <gtest/gtest.h>

#include <string>

using engine::Md5;

TEST(Md5, DigestsOfTheReferenceTestSuite) {
    struct Case { std::string input; const char* digest; };
    const Case cases[] = {
        {"", "d41d8cd98f00b204e9800998ecf8427e"},
        {"a", "0cc175b9c0f1b6a831c399e269772661"},
        {"abc", "900150983cd24fb0d6963f7d28e17f72"},
        {"message digest", "f96b697d7cb7938d525a2f31aaf161d0"},
        {"abcdefghijklmnopqrstuvwxyz", "c3fcd3d76192e4007dfb496cca67e13b"},
        {"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789", "d174ab98d277d9f5a5611c2c9f419d9f"},
        {"12345678901234567890123456789012345678901234567890123456789012345678901234567890",
         "57edf4a22be3c955ac49da2e2107b67a"},
    };
    // The longer inputs also test the padding. 62 characters plus a marker byte and an 8-byte
    // length need 71 bytes, more than one 64-byte block.
    for (const Case& c : cases) EXPECT_EQ(Md5::ToHex(Md5::Hash(c.input)), c.digest) << '"' << c.input << '"';
}

TEST(Md5, FeedingInPiecesAcrossBlockEdgesGivesTheSameDigest) {
    std::string text;
    for (int i = 0; i < 300; ++i) text.push_back(static_cast<char>('a' + i % 26));
    // The cuts lie around the 64-byte block: just short of it, on it, past it and at two blocks.
    // 55 is the longest tail whose padding still fits, as 55 + 1 + 8 = 64.
    for (size_t split : {size_t{1}, size_t{55}, size_t{56}, size_t{63}, size_t{64}, size_t{65}, size_t{128}}) {
        Md5 md5;
        md5.Update(std::string_view(text).substr(0, split));
        md5.Update(std::string_view(text).substr(split));
        EXPECT_EQ(md5.Finish(), Md5::Hash(text)) << split;
    }
    // Bytes that aren't text: a zero byte counts.
    const uint8_t bytes[] = {0x00};
    EXPECT_EQ(Md5::ToHex(Md5::Hash(std::span<const uint8_t>(bytes))), "93b885adfe0da089cdf634904fd59f71");
}
