/*
 * Loads a catalogue's JSON and reads typed members from it without throwing on malformed text or
 * mistyped members. ReadFile hands its text to ReadText, which accepts only an object at the root.
 * The getters share one pattern: look up the member, check its type and range, and write the
 * output only on success. Failures go through Problem, which collects them for the caller.
 */
#include "game/core/db/CatalogueReader.h"

#include "engine/core/Debug.h"

#include <fstream>
#include <limits>
#include <sstream>

namespace kuvo {

std::optional<nlohmann::json> CatalogueReader::ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        Problem("file", "can't be opened at " + path);
        return std::nullopt;
    }
    std::ostringstream text;
    // An empty file leaves the text empty, which ReadText then reports as not being a JSON object.
    text << in.rdbuf();
    return ReadText(text.str());
}

std::optional<nlohmann::json> CatalogueReader::ReadText(std::string_view text) {
    // The false argument turns off parse exceptions; bad syntax gives a discarded value, tested
    // next.
    nlohmann::json parsed = nlohmann::json::parse(text, nullptr, false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        Problem("file", "is not a JSON object");
        return std::nullopt;
    }
    return parsed;
}

void CatalogueReader::Problem(std::string_view where, std::string_view what) {
    std::string message = file + ": " + std::string(where) + " " + std::string(what);
    // The flag silences only the log; the problem is still recorded.
    if (log) engine::Debug::LogErrorFormat("Error: {}", message);
    problems.push_back(std::move(message));
}

bool CatalogueReader::Int(const nlohmann::json& node, std::string_view where, const char* name, int32_t& out,
                          bool required) {
    auto found = node.find(name);
    if (found == node.end()) {
        if (required) Problem(Join(where, name), "is missing");
        // An absent optional member counts as success and leaves the output untouched, so callers
        // set their default beforehand.
        return !required;
    }
    // The range is tested at 64 bits before the cast: 3000000000 is refused, not wrapped. A number
    // written as 1.0 is refused as well, since it parses as floating point.
    if (!found->is_number_integer() ||
        found->get<int64_t>() < std::numeric_limits<int32_t>::min() ||
        found->get<int64_t>() > std::numeric_limits<int32_t>::max()) {
        Problem(Join(where, name), "is not a 32-bit integer");
        return false;
    }
    out = static_cast<int32_t>(found->get<int64_t>());
    return true;
}

bool CatalogueReader::Float(const nlohmann::json& node, std::string_view where, const char* name, float& out,
                            bool required) {
    auto found = node.find(name);
    if (found == node.end()) {
        if (required) Problem(Join(where, name), "is missing");
        return !required;
    }
    if (!found->is_number()) {
        Problem(Join(where, name), "is not a number");
        return false;
    }
    const double value = found->get<double>();
    // Written as a negated range test so that NaN would fail too. A value such as 1e39 fits a
    // double but not a float, and is refused before the cast.
    if (!(value >= -std::numeric_limits<float>::max() && value <= std::numeric_limits<float>::max())) {
        Problem(Join(where, name), "is out of range");
        return false;
    }
    out = static_cast<float>(value);
    return true;
}

bool CatalogueReader::Bool(const nlohmann::json& node, std::string_view where, const char* name, bool& out,
                           bool required) {
    auto found = node.find(name);
    if (found == node.end()) {
        if (required) Problem(Join(where, name), "is missing");
        return !required;
    }
    // No conversion is made: 0, 1 and "true" are all refused.
    if (!found->is_boolean()) {
        Problem(Join(where, name), "is not a boolean");
        return false;
    }
    out = found->get<bool>();
    return true;
}

// Enum reads its member name through this getter. For an absent optional member the text stays
// empty, which Enum takes as success and keeps its own default.
bool CatalogueReader::String(const nlohmann::json& node, std::string_view where, const char* name, std::string& out,
                             bool required) {
    auto found = node.find(name);
    if (found == node.end()) {
        if (required) Problem(Join(where, name), "is missing");
        return !required;
    }
    if (!found->is_string()) {
        Problem(Join(where, name), "is not a text");
        return false;
    }
    out = found->get<std::string>();
    return true;
}

}  // namespace kuvo
