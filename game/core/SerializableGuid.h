#pragma once
// The 128-bit identifier that records and authored settings carry as `Id`: four unsigned 32-bit
// parts, so both JSON forms store it as four numbers. Part n is the little-endian value of bytes
// 4n..4n+3 of the GUID's 16-byte form; the conversions to and from engine::Guid are exact inverses.
#include "engine/core/Guid.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace kuvo {

struct SerializableGuid {
    uint32_t Part1 = 0;
    uint32_t Part2 = 0;
    uint32_t Part3 = 0;
    uint32_t Part4 = 0;

    static const SerializableGuid Empty;   // all parts 0; equal to a default-made value

    constexpr SerializableGuid() = default;
    constexpr SerializableGuid(uint32_t part1, uint32_t part2, uint32_t part3, uint32_t part4)
        : Part1(part1), Part2(part2), Part3(part3), Part4(part4) {}
    SerializableGuid(const engine::Guid& guid);   // implicit, as GuidExtensions::ToSerializableGuid

    engine::Guid ToGuid() const;
    operator engine::Guid() const { return ToGuid(); }

    static SerializableGuid NewGuid();
    // Text of a new random GUID (8-4-4-4-12, lowercase); unrelated to any value's parts.
    static std::string NewStringGuid();
    // 32 uppercase hex digits, Part1 first, each part zero-padded to 8.
    std::string ToHexString() const;
    // Reverse of ToHexString. A text that isn't 32 long gives Empty; 32 characters of which a
    // group isn't hexadecimal log an error and give Empty too.
    static SerializableGuid FromHexString(std::string_view text);
    // The text users see: the GUID's 8-4-4-4-12 form (thirty-two zeros for Empty).
    std::string ToString() const { return ToGuid().ToString(); }

    bool Equals(const SerializableGuid& other) const { return *this == other; }

    // The four parts in stored order, for the record serializers' field visitors.
    template <class Self, class V> static void Describe(Self& self, V& v) {
        v("Part1", self.Part1);
        v("Part2", self.Part2);
        v("Part3", self.Part3);
        v("Part4", self.Part4);
    }
    friend constexpr bool operator==(const SerializableGuid&, const SerializableGuid&) = default;
};

inline constexpr SerializableGuid SerializableGuid::Empty{};

namespace GuidExtensions {
inline SerializableGuid ToSerializableGuid(const engine::Guid& guid) { return SerializableGuid(guid); }
inline engine::Guid ToSystemGuid(const SerializableGuid& guid) { return guid.ToGuid(); }
}  // namespace GuidExtensions

// JSON as an object of four numbers {"Part1":..,"Part2":..,"Part3":..,"Part4":..}. Reading
// keeps 0 for a member that is missing or not an unsigned 32-bit number.
template <typename Json> void to_json(Json& json, const SerializableGuid& guid) {
    json = Json::object();
    json["Part1"] = guid.Part1;
    json["Part2"] = guid.Part2;
    json["Part3"] = guid.Part3;
    json["Part4"] = guid.Part4;
}

template <typename Json> void from_json(const Json& json, SerializableGuid& guid) {
    guid = SerializableGuid{};
    if (!json.is_object()) return;
    auto read = [&json](const char* name, uint32_t& out) {
        auto it = json.find(name);
        if (it == json.end() || !it->is_number_integer()) return;
        const auto value = it->template get<long long>();
        if (value >= 0 && value <= static_cast<long long>(UINT32_MAX)) out = static_cast<uint32_t>(value);
    };
    read("Part1", guid.Part1);
    read("Part2", guid.Part2);
    read("Part3", guid.Part3);
    read("Part4", guid.Part4);
}

}  // namespace kuvo

template <> struct std::hash<kuvo::SerializableGuid> {
    size_t operator()(const kuvo::SerializableGuid& g) const noexcept {
        size_t h = g.Part1;
        for (uint32_t part : {g.Part2, g.Part3, g.Part4}) h = h * 1000003u ^ part;
        return h;
    }
};
