/*
 * Checks a 128-bit id, held as four 32-bit parts, through its conversions to and from an
 * engine::Guid, hex text and JSON, along with its hash and the id made from a string's MD5 digest.
 * The parts are little-endian words of the guid's bytes. Hex text prints the parts in order, while
 * the hyphenated form follows the guid's own layout, so the two show different digit orders. Input
 * that can't be read gives zeros instead of throwing.
 */
#include "game/core/SerializableGuid.h"
#include "game/core/extensions/Helpers.h"
#include "LogCapture.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

using kuvo::SerializableGuid;

namespace {
// Byte i holds the value i, so a misplaced byte shows up in the expected numbers.
engine::Guid CountingGuid() {
    engine::Guid::Bytes bytes{};
    for (int i = 0; i < 16; ++i) bytes[i] = static_cast<uint8_t>(i);
    return engine::Guid(bytes);
}
}  // namespace

// Bytes 00 01 02 03 make Part1 = 0x03020100. In the hyphenated text the next four bytes form two
// 16-bit groups, 0504 and 0706, and the last eight stay in byte order.
TEST(SerializableGuid, PartsAreTheLittleEndianWordsOfTheGuidBytes) {
    const SerializableGuid id = kuvo::GuidExtensions::ToSerializableGuid(CountingGuid());
    EXPECT_EQ(id, SerializableGuid(0x03020100u, 0x07060504u, 0x0B0A0908u, 0x0F0E0D0Cu));
    EXPECT_EQ(id.ToHexString(), "03020100070605040B0A09080F0E0D0C");
    EXPECT_EQ(id.ToString(), "03020100-0504-0706-0809-0a0b0c0d0e0f");
    EXPECT_EQ(kuvo::GuidExtensions::ToSystemGuid(id), CountingGuid());
    // Copy initialization compiles only if the conversion is implicit.
    const engine::Guid implicitBack = id;
    EXPECT_EQ(implicitBack, CountingGuid());
}

TEST(SerializableGuid, EmptyTextForms) {
    EXPECT_EQ(SerializableGuid(), SerializableGuid::Empty);
    EXPECT_EQ(SerializableGuid::Empty.ToHexString(), std::string(32, '0'));
    EXPECT_EQ(SerializableGuid::Empty.ToString(), "00000000-0000-0000-0000-000000000000");
}

TEST(SerializableGuid, HexRoundTripAndFromHexStringEdges) {
    for (int i = 0; i < 20; ++i) {
        const SerializableGuid id = SerializableGuid::NewGuid();
        EXPECT_EQ(SerializableGuid::FromHexString(id.ToHexString()), id);
        EXPECT_EQ(SerializableGuid(id.ToGuid()), id);
    }
    // Random ids seldom hit the limits, so full, zero and high-bit parts get a case of their own.
    const SerializableGuid top(0xFFFFFFFFu, 0u, 0x80000000u, 1u);
    EXPECT_EQ(SerializableGuid::FromHexString(top.ToHexString()), top);
    EXPECT_EQ(SerializableGuid::FromHexString("0302010007060504ab0A09080F0E0D0c"),
              SerializableGuid(0x03020100u, 0x07060504u, 0xAB0A0908u, 0x0F0E0D0Cu));

    kuvo::test::ErrorLog log;
    EXPECT_EQ(SerializableGuid::FromHexString(std::string(31, 'A')), SerializableGuid::Empty);
    EXPECT_EQ(SerializableGuid::FromHexString(std::string(33, 'A')), SerializableGuid::Empty);
    EXPECT_TRUE(log.errors.empty()) << "a wrong length is no error";
    EXPECT_EQ(SerializableGuid::FromHexString("03020100070605040B0A0G080F0E0D0C"), SerializableGuid::Empty);
    // The minus sign takes one of the 32 places, so the length check passes and the digit check
    // must refuse it. Parsers such as strtoul would accept a sign.
    EXPECT_EQ(SerializableGuid::FromHexString("-3020100070605040B0A09080F0E0D0C"), SerializableGuid::Empty);
    EXPECT_EQ(log.errors.size(), 2u);
}

TEST(SerializableGuid, NewStringGuidIsLowercaseHyphenatedVersionFour) {
    const std::string text = SerializableGuid::NewStringGuid();
    ASSERT_EQ(text.size(), 36u);
    EXPECT_EQ(text[8], '-');
    // Index 14 is the first digit of the third group, where a UUID keeps its version.
    EXPECT_EQ(text[14], '4');
    EXPECT_EQ(text.find_first_of("ABCDEF"), std::string::npos);
    EXPECT_NE(SerializableGuid::NewGuid(), SerializableGuid::NewGuid());
}

TEST(SerializableGuid, JsonIsFourNumbersAndToleratesBadMembers) {
    const SerializableGuid id(1u, 2u, 4294967295u, 0u);
    const nlohmann::ordered_json json = id;
    EXPECT_EQ(json.dump(), R"({"Part1":1,"Part2":2,"Part3":4294967295,"Part4":0})");
    EXPECT_EQ(json.get<SerializableGuid>(), id);
    // Each bad member becomes 0 on its own and the good one stays: Part2 is text, Part3 is
    // negative, and Part4 is 2^32, one more than 32 bits hold.
    const auto partial = nlohmann::json::parse(R"({"Part1":7,"Part2":"x","Part3":-1,"Part4":4294967296})");
    EXPECT_EQ(partial.get<SerializableGuid>(), SerializableGuid(7u, 0u, 0u, 0u));
    EXPECT_EQ(nlohmann::json(nullptr).get<SerializableGuid>(), SerializableGuid::Empty);
}

// Hashed containers need equal ids to hash equally, or a lookup would miss a stored key.
TEST(SerializableGuid, EqualValuesHashEqually) {
    const SerializableGuid a(1u, 2u, 3u, 4u);
    const SerializableGuid b(1u, 2u, 3u, 4u);
    EXPECT_TRUE(a.Equals(b));
    EXPECT_FALSE(a != b);
    EXPECT_EQ(std::hash<SerializableGuid>{}(a), std::hash<SerializableGuid>{}(b));
    EXPECT_NE(a, SerializableGuid(4u, 3u, 2u, 1u));
}

TEST(Helpers, CreateGuidFromStringUsesTheMd5BytesInDigestOrder) {
    EXPECT_EQ(kuvo::Helpers::CreateGuidFromString("").ToString(), "d98c1dd4-008f-04b2-e980-0998ecf8427e");
    EXPECT_EQ(kuvo::Helpers::CreateGuidFromString("abc"), kuvo::Helpers::CreateGuidFromString("abc"));
    EXPECT_NE(kuvo::Helpers::CreateGuidFromString("abc"), kuvo::Helpers::CreateGuidFromString("abd"));
}
