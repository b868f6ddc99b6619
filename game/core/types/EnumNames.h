#pragma once
// Member names of the game's enumerations, as text. Level files, rewards and analytics
// carry enum members by name, so every shared enum has a table here.
#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <optional>
#include <string_view>
#include <utility>

namespace kuvo {

template <typename E> struct EnumTable;   // specialised next to each enum: static constexpr Entries

template <typename E> constexpr std::string_view EnumName(E value) {
    for (const auto& [v, name] : EnumTable<E>::Entries)
        if (v == value) return name;
    return {};
}

// Parses a member name (case-sensitive, surrounding white space ignored) or a decimal raw value
// that names a member. Nothing when the text names no member.
template <typename E> std::optional<E> EnumParse(std::string_view text) {
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front()))) text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back()))) text.remove_suffix(1);
    if (text.empty()) return std::nullopt;
    for (const auto& [v, name] : EnumTable<E>::Entries)
        if (name == text) return v;
    long long raw = 0;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, raw);
    if (ec == std::errc() && ptr == end) {
        for (const auto& [v, name] : EnumTable<E>::Entries)
            if (static_cast<long long>(v) == raw) return v;
    }
    return std::nullopt;
}

template <typename E> constexpr bool EnumIsDefined(E value) { return !EnumName(value).empty(); }

}  // namespace kuvo
