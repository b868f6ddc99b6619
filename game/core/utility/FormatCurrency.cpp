#include "game/core/utility/FormatCurrency.h"

#include <algorithm>
#include <charconv>
#include <string_view>

namespace kuvo {

namespace {

// "0.##" of a positive float: the float's shortest decimal form rounded half away from zero to two
// decimals, trailing zeros dropped. Rounding the decimal text (not the binary value) keeps
// 123.455f, which prints as 123.455, at 123.46.
std::string TwoDecimals(float value) {
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof(buffer), value, std::chars_format::fixed);
    std::string text(buffer, result.ptr);
    const size_t dot = text.find('.');
    if (dot == std::string::npos) return text;
    std::string whole = text.substr(0, dot);
    std::string decimals = text.substr(dot + 1);
    const bool roundUp = decimals.size() > 2 && decimals[2] >= '5';
    decimals.resize(std::min<size_t>(decimals.size(), 2));
    decimals.resize(2, '0');
    std::string digits = whole + decimals;
    if (roundUp) {
        int i = static_cast<int>(digits.size()) - 1;
        for (; i >= 0 && digits[static_cast<size_t>(i)] == '9'; --i) digits[static_cast<size_t>(i)] = '0';
        if (i >= 0)
            ++digits[static_cast<size_t>(i)];
        else
            digits.insert(0, "1");
    }
    whole = digits.substr(0, digits.size() - 2);
    decimals = digits.substr(digits.size() - 2);
    while (!decimals.empty() && decimals.back() == '0') decimals.pop_back();
    return decimals.empty() ? whole : whole + "." + decimals;
}

}  // namespace

std::string FormatCurrency(int value, int minValue) {
    struct Unit {
        int Threshold;
        float Divisor;
        std::string_view Suffix;
    };
    static constexpr Unit UNITS[] = {{1'000'000'000, 1e9f, "B"}, {1'000'000, 1e6f, "M"}, {1'000, 1e3f, "K"}};
    for (const Unit& unit : UNITS) {
        if (value >= unit.Threshold && value >= minValue)
            return TwoDecimals(static_cast<float>(value) / unit.Divisor) + std::string(unit.Suffix);
    }
    return std::to_string(value);
}

}  // namespace kuvo
