/*
 * Holds the parts of the record text format that don't depend on a field's type: writing floats
 * and strings, parsing integer keys, matching member names and building the path of a failed read.
 * The writer and reader templates call these for each value, and DecodeRecord starts from
 * ParseRecordText.
 */
#include "game/core/serialization/RecordJson.h"

namespace kuvo {

namespace record_json_detail {

bool EqualsIgnoringCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        // Only the ASCII letters are folded, so the match doesn't depend on the locale.
        if (x >= 'A' && x <= 'Z') x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z') y = static_cast<char>(y - 'A' + 'a');
        if (x != y) return false;
    }
    return true;
}

bool ParseIntKey(std::string_view text, int& out) {
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    // The whole text must be consumed: "12" gives 12, while "12a" stops early and fails.
    return !text.empty() && ec == std::errc() && ptr == end;
}

void AppendFloat(std::string& out, float value) {
    if (!std::isfinite(value)) value = 0.0f;  // JSON has no NaN or infinity; the setters refuse them
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    const std::string_view written(buffer, static_cast<size_t>(result.ptr - buffer));
    out.append(written);
    // Keeps a whole float recognizable as one: 1 is written "1.0", while "0.5" and "1e+20" stay as
    // they are.
    if (written.find_first_of(".e") == std::string_view::npos) out.append(".0");
}

void AppendString(std::string& out, std::string_view text) {
    // Member names and most texts are plain ASCII: no escaping to do.
    const bool plain =
        std::all_of(text.begin(), text.end(), [](char c) { return c >= 0x20 && c < 0x7f && c != '"' && c != '\\'; });
    if (plain) {
        out.push_back('"');
        out.append(text);
        out.push_back('"');
        return;
    }
    // Escapes as JSON requires; a byte sequence that is not UTF-8 becomes U+FFFD.
    out.append(RecordJson(std::string(text)).dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace));
}

// Called from the innermost member outwards: "Amount" becomes "[2].Amount" through AtIndex, then
// "LstItem[2].Amount" here, with no dot before a bracket.
void ReadFailure::Within(std::string_view member) {
    if (Path.empty())
        Path = std::string(member);
    else
        Path = std::string(member) + (Path.front() == '[' ? "" : ".") + Path;
}

void ReadFailure::AtIndex(size_t index) {
    const std::string at = "[" + std::to_string(index) + "]";
    if (Path.empty())
        Path = at;
    else
        Path = at + (Path.front() == '[' ? "" : ".") + Path;
}

}  // namespace record_json_detail

// The exact pass covers the whole object before case is ignored, so with both "level" and "Level"
// present the field "Level" gets its own member, whatever their order. Claimed members are skipped
// in both passes.
const RecordJson* RecordMemberReader::Claim(std::string_view name) {
    size_t index = 0;
    for (auto it = object.begin(); it != object.end(); ++it, ++index) {
        if (!used[index] && it.key() == name) {
            used[index] = true;
            return &it.value();
        }
    }
    index = 0;
    for (auto it = object.begin(); it != object.end(); ++it, ++index) {
        if (!used[index] && record_json_detail::EqualsIgnoringCase(it.key(), name)) {
            used[index] = true;
            return &it.value();
        }
    }
    return nullptr;
}

RecordJson ParseRecordText(std::string_view text) {
    // The last argument turns exceptions off: bad text comes back as a discarded value, which
    // DecodeRecord checks for.
    return RecordJson::parse(text.begin(), text.end(), nullptr, false);
}

}  // namespace kuvo
