#pragma once
// The identifier every saved record carries as its `Id`: four 32-bit parts, stored as the
// object {"Part1":..,"Part2":..,"Part3":..,"Part4":..}. Part n holds bytes 4n..4n+3 of the
// GUID's 16-byte form, little-endian. Nothing assigns it, so records keep the empty value.
#include <cstdint>
#include <string>

namespace kuvo {

struct RecordGuid {
    uint32_t Part1 = 0;
    uint32_t Part2 = 0;
    uint32_t Part3 = 0;
    uint32_t Part4 = 0;

    bool IsEmpty() const { return Part1 == 0 && Part2 == 0 && Part3 == 0 && Part4 == 0; }
    // The hyphenated GUID text, lower case: "00000000-0000-0000-0000-000000000000" when empty.
    std::string ToGuidText() const;

    friend bool operator==(const RecordGuid&, const RecordGuid&) = default;

    template <class Self, class V> static void Describe(Self& self, V& v) {
        v("Part1", self.Part1);
        v("Part2", self.Part2);
        v("Part3", self.Part3);
        v("Part4", self.Part4);
    }
};

}  // namespace kuvo
