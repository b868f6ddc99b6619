#pragma once
// The text form of the preference-store records: one JSON object without indentation, one
// member per field named as the field, in declaration order, base fields first; integers,
// enumerations (by number) and ticks as JSON integers, floats as numbers, booleans as
// true/false, lists as arrays.
//
// Reading is strict: a stored record is taken whole or not at all. A member that is missing,
// has the wrong type or is not a field of the record makes the whole read fail with a message
// naming the path, so the caller can fall back to first-run content instead of running on a
// half-read record.
#include <nlohmann/json.hpp>

#include <cstdint>
#include <limits>
#include <string>
#include <string_view>
#include <type_traits>

namespace kuvo::prefsjson {

using RecordJson = nlohmann::ordered_json;

// Walks the members of one stored object. Every getter records the first problem it meets and
// then leaves its output untouched; `Finish` also reports members that no getter asked for.
class Reader {
public:
    Reader(const RecordJson& object, std::string path, std::string& error)
        : node(object), where(std::move(path)), firstError(error) {
        if (!node.is_object()) Fail(where, "is not an object");
    }

    bool Ok() const { return firstError.empty(); }

    void Int(std::string_view name, int32_t& out) {
        int64_t wide = 0;
        if (!ReadInteger(name, wide)) return;
        if (wide < std::numeric_limits<int32_t>::min() || wide > std::numeric_limits<int32_t>::max()) {
            Fail(Path(name), "is out of the 32-bit range");
            return;
        }
        out = static_cast<int32_t>(wide);
    }

    void Int64(std::string_view name, int64_t& out) { ReadInteger(name, out); }

    template <typename E> requires std::is_enum_v<E>
    void Enum(std::string_view name, E& out) {
        int32_t raw = static_cast<int32_t>(out);
        Int(name, raw);
        if (Ok()) out = static_cast<E>(raw);
    }

    void Bool(std::string_view name, bool& out) {
        const RecordJson* member = Member(name);
        if (member == nullptr) return;
        if (!member->is_boolean()) { Fail(Path(name), "is not a boolean"); return; }
        out = member->get<bool>();
    }

    void Float(std::string_view name, float& out) {
        const RecordJson* member = Member(name);
        if (member == nullptr) return;
        if (!member->is_number()) { Fail(Path(name), "is not a number"); return; }
        const double value = member->get<double>();
        if (!(value >= -std::numeric_limits<float>::max() && value <= std::numeric_limits<float>::max())) {
            Fail(Path(name), "is out of the float range");
            return;
        }
        out = static_cast<float>(value);
    }

    // Calls readItem(const RecordJson& element, const std::string& elementPath) for each element.
    template <typename ReadItem> void Array(std::string_view name, ReadItem&& readItem) {
        const RecordJson* member = Member(name);
        if (member == nullptr) return;
        if (!member->is_array()) { Fail(Path(name), "is not an array"); return; }
        size_t index = 0;
        for (const RecordJson& element : *member) {
            if (!Ok()) return;
            readItem(element, Path(name) + "[" + std::to_string(index++) + "]");
        }
    }

    // Calls readObject(const RecordJson& member, const std::string& memberPath).
    template <typename ReadObject> void Object(std::string_view name, ReadObject&& readObject) {
        const RecordJson* member = Member(name);
        if (member == nullptr) return;
        readObject(*member, Path(name));
    }

    // Reports members that are not fields of the record. Call after the last getter.
    bool Finish() {
        if (Ok() && node.size() != consumed) {
            for (const auto& item : node.items()) {
                if (asked.find("\x1f" + item.key() + "\x1f") == std::string::npos) {
                    Fail(Path(item.key()), "is not a field of this record");
                    break;
                }
            }
        }
        return Ok();
    }

private:
    const RecordJson* Member(std::string_view name) {
        if (!Ok()) return nullptr;
        auto found = node.find(std::string(name));
        if (found == node.end()) { Fail(Path(name), "is missing"); return nullptr; }
        ++consumed;
        asked.append("\x1f").append(name).append("\x1f");
        return &*found;
    }

    bool ReadInteger(std::string_view name, int64_t& out) {
        const RecordJson* member = Member(name);
        if (member == nullptr) return false;
        if (member->is_number_unsigned()) {
            const uint64_t value = member->get<uint64_t>();
            if (value > static_cast<uint64_t>(std::numeric_limits<int64_t>::max())) {
                Fail(Path(name), "is out of the 64-bit range");
                return false;
            }
            out = static_cast<int64_t>(value);
            return true;
        }
        if (!member->is_number_integer()) { Fail(Path(name), "is not an integer"); return false; }
        out = member->get<int64_t>();
        return true;
    }

    std::string Path(std::string_view name) const { return where + "." + std::string(name); }

    void Fail(const std::string& path, std::string_view problem) {
        if (firstError.empty()) firstError = path + " " + std::string(problem);
    }

    const RecordJson& node;
    std::string where;
    std::string& firstError;
    size_t consumed = 0;
    std::string asked;   // names asked for, each wrapped in unit separators
};

}  // namespace kuvo::prefsjson
