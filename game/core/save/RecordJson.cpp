/*
 * Matches member names and reads whole-number dictionary keys for the record reader, independently
 * of the locale.
 */
#include "game/core/save/RecordJson.h"

#include <charconv>

namespace kuvo::record_json_detail {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

// The whole text must be the number: "12" reads, while "", "12a", " 12" and "+12" are refused.
bool ParseIntKey(std::string_view text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return !text.empty() && ec == std::errc() && ptr == end;
}

}  // namespace kuvo::record_json_detail
