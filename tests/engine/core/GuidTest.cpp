/*
 * Checks the Guid text form in both directions and the shape of generated values, comparing
 * printed strings with parsed results.
 */
#include "engine/core/Guid.h"

#include <gtest/gtest.h>

#include <set>

using engine::Guid;

TEST(Guid, TextFormReadsTheFirstThreeFieldsLittleEndian) {
    Guid::Bytes bytes{};
    for (int i = 0; i < 16; ++i) bytes[i] = static_cast<uint8_t>(i);
    const Guid guid(bytes);
    // Bytes 0 to 3 (00 01 02 03) print reversed as 03020100, and the next two pairs are swapped as
    // well. The last eight keep their order.
    EXPECT_EQ(guid.ToString(), "03020100-0504-0706-0809-0a0b0c0d0e0f");
    EXPECT_EQ(Guid::Parse("03020100-0504-0706-0809-0A0B0C0D0E0F"), guid);
    EXPECT_EQ(Guid().ToString(), "00000000-0000-0000-0000-000000000000");
    EXPECT_TRUE(Guid::Empty().IsEmpty());
}

TEST(Guid, ParseRefusesAnythingButTheHyphenatedForm) {
    for (const char* bad : {"", "030201000504070608090a0b0c0d0e0f", "03020100-0504-0706-0809-0a0b0c0d0e0",
                            "03020100-0504-0706-0809-0a0b0c0d0e0g", "0302010-00504-0706-0809-0a0b0c0d0e0f",
                            "03020100-0504-0706-0809-0a0b0c0d0e0f0"})
        EXPECT_FALSE(Guid::Parse(bad).has_value()) << bad;
}

TEST(Guid, NewGuidsAreVersionFourAndDistinct) {
    std::set<std::string> seen;
    for (int i = 0; i < 64; ++i) {
        const std::string text = Guid::NewGuid().ToString();
        // Index 14 opens the third group (8 + 1 + 4 + 1) and holds the version digit; index 19
        // opens the fourth and holds the variant.
        EXPECT_EQ(text[14], '4') << text;
        EXPECT_NE(std::string("89ab").find(text[19]), std::string::npos) << text;
        EXPECT_EQ(Guid::Parse(text)->ToString(), text);
        seen.insert(text);
    }
    EXPECT_EQ(seen.size(), 64u);
}
