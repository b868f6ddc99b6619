#pragma once
// Reads the authored catalogues of the data store (items, missions, daily reward, level map)
// from their JSON files in content/. Enumerations are written by member name. Every problem
// is logged as an error naming the file and the place; the faulty entry is skipped and the
// rest of the catalogue is kept.
#include "game/core/types/EnumNames.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kuvo {

class CatalogueReader {
public:
    explicit CatalogueReader(std::string fileName, bool logProblems = true)
        : file(std::move(fileName)), log(logProblems) {}

    // Parses the file at `path`; nothing (after an error) when it is missing or not JSON.
    std::optional<nlohmann::json> ReadFile(const std::string& path);
    std::optional<nlohmann::json> ReadText(std::string_view text);

    void Problem(std::string_view where, std::string_view what);
    const std::vector<std::string>& Problems() const { return problems; }

    // Each getter reports a missing (when required) or mistyped member and returns false.
    bool Int(const nlohmann::json& node, std::string_view where, const char* name, int32_t& out, bool required = true);
    bool Float(const nlohmann::json& node, std::string_view where, const char* name, float& out, bool required = false);
    bool Bool(const nlohmann::json& node, std::string_view where, const char* name, bool& out, bool required = false);
    bool String(const nlohmann::json& node, std::string_view where, const char* name, std::string& out,
                bool required = false);
    // Calls each(element, path) for the elements of an array member; a missing member is empty.
    template <typename Each>
    void Array(const nlohmann::json& node, std::string_view where, const char* name, Each&& each) {
        auto found = node.find(name);
        if (found == node.end()) return;
        if (!found->is_array()) { Problem(Join(where, name), "is not an array"); return; }
        size_t index = 0;
        for (const nlohmann::json& element : *found) {
            const std::string at = Join(where, name) + "[" + std::to_string(index++) + "]";
            if (!element.is_object()) { Problem(at, "is not an object"); continue; }
            each(element, at);
        }
    }
    template <typename E>
    bool Enum(const nlohmann::json& node, std::string_view where, const char* name, E& out, bool required = true) {
        std::string text;
        if (!String(node, where, name, text, required)) return false;
        if (text.empty() && !required) return true;
        const std::optional<E> parsed = EnumParse<E>(text);
        if (!parsed) { Problem(Join(where, name), "names no member: " + text); return false; }
        out = *parsed;
        return true;
    }

    static std::string Join(std::string_view where, std::string_view name) {
        return std::string(where) + "." + std::string(name);
    }

private:
    std::string file;
    bool log = true;
    std::vector<std::string> problems;
};

}  // namespace kuvo
