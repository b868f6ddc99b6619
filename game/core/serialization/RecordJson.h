#pragma once
// The text form of every stored record, in both stores and in record files: one JSON object
// without indentation, one member per field named exactly as the field, in the order the record
// describes them (base fields first), then the record's computed members. Integers and
// enumerations (by number) are JSON integers; floats the shortest text that reads back to the
// same float, always with a decimal point or an exponent; booleans true/false; unset texts null;
// lists arrays; dictionaries and nested records objects.
//
// A record describes its fields once, for both directions:
//     template <class Self, class V> static void Describe(Self& self, V& v) {
//         v("Level", self.Level);
//         v.Computed("PlayerID", [&self] { return self.PlayerID(); });
//     }
//
// Reading goes member by member, the same way at every depth (nested records, dictionaries and
// list entries included): a member that names a field sets that field; a field without a member
// keeps the value of a freshly made record (a nested record keeps what its parent's constructor
// gave it); other members are ignored, computed ones included. Names match exactly first, then
// ignoring letter case. So a save written before a field existed loads with everything else
// intact, and one written after a field was dropped loads too. What can't be read is a text
// that is not a JSON object, or a member whose value can't be a value of its field (the wrong
// type, a number out of range, an enumeration name that names no member): such a text doesn't
// fit the record, and the read says where.
#include "game/core/serialization/Dictionary.h"
#include "game/core/types/EnumNames.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <deque>
#include <limits>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace kuvo {

using RecordJson = nlohmann::ordered_json;

namespace record_json_detail {

struct Probe {
    template <class T> void operator()(std::string_view, T&) {}
    template <class F> void Computed(std::string_view, F&&) {}
};

template <class T> struct IsList : std::false_type {};
template <class T> struct IsList<std::vector<T>> : std::true_type {};
template <class T> struct IsList<std::deque<T>> : std::true_type {};
template <class T> struct IsDictionary : std::false_type {};
template <class K, class V> struct IsDictionary<Dictionary<K, V>> : std::true_type {
    using Key = K;
    using Value = V;
};

bool EqualsIgnoringCase(std::string_view a, std::string_view b);
bool ParseIntKey(std::string_view text, int& out);
void AppendFloat(std::string& out, float value);
void AppendString(std::string& out, std::string_view text);

// Where a read failed and why, built from the inside out as the failure returns.
struct ReadFailure {
    std::string Path;                      // "CurrencyItemDB.LstItem[2].Amount"
    std::string Message;                   // "expected a whole number"
    void Within(std::string_view member);  // prefixes a member name
    void AtIndex(size_t index);            // prefixes a list position
};

}  // namespace record_json_detail

template <class T>
concept Describable = requires(T& t, record_json_detail::Probe& p) {
    T::Describe(t, p);
};

// ---------------------------------------------------------------------------------------------
// Writing

// Appends the text of values and records to one string; no JSON tree is built.
class RecordTextWriter {
public:
    template <class T> void operator()(std::string_view name, const T& field) {
        Key(name);
        Value(field);
    }
    template <class F> void Computed(std::string_view name, F&& compute) {
        Key(name);
        Value(compute());
    }

    template <class T> void Value(const T& value) {
        using record_json_detail::IsDictionary;
        using record_json_detail::IsList;
        if constexpr (std::is_same_v<T, bool>) {
            text.append(value ? "true" : "false");
        } else if constexpr (std::is_enum_v<T>) {
            AppendInteger(static_cast<int64_t>(value));
        } else if constexpr (std::is_integral_v<T>) {
            AppendInteger(value);
        } else if constexpr (std::is_floating_point_v<T>) {
            record_json_detail::AppendFloat(text, static_cast<float>(value));
        } else if constexpr (std::is_same_v<T, std::string>) {
            record_json_detail::AppendString(text, value);
        } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
            if (value)
                record_json_detail::AppendString(text, *value);
            else
                text.append("null");
        } else if constexpr (Describable<T>) {
            Open('{');
            T::Describe(value, *this);
            Close('}');
        } else if constexpr (IsList<T>::value) {
            Open('[');
            for (const auto& item : value) {
                Separate();
                Value(item);
            }
            Close(']');
        } else if constexpr (IsDictionary<T>::value) {
            Open('{');
            for (const auto& [key, item] : value) {
                if constexpr (std::is_same_v<std::decay_t<decltype(key)>, std::string>)
                    Key(key);
                else
                    Key(std::to_string(key));
                Value(item);
            }
            Close('}');
        } else {
            static_assert(Describable<T>, "a record field of a kind the record text has no form for");
        }
    }

    std::string Take() { return std::move(text); }

private:
    template <class I> void AppendInteger(I value) {
        char buffer[24];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        text.append(buffer, result.ptr);
    }
    void Open(char bracket) {
        text.push_back(bracket);
        first = true;
    }
    void Close(char bracket) {
        text.push_back(bracket);
        first = false;
    }
    void Separate() {
        if (!first) text.push_back(',');
        first = false;
    }
    void Key(std::string_view name) {
        Separate();
        record_json_detail::AppendString(text, name);
        text.push_back(':');
    }

    std::string text;
    bool first = true;
};

template <class T> std::string EncodeRecord(const T& record) {
    RecordTextWriter writer;
    writer.Value(record);
    return writer.Take();
}

// ---------------------------------------------------------------------------------------------
// Reading

template <class T> bool ReadRecordValue(const RecordJson& json, T& out, record_json_detail::ReadFailure& failure);

// Visits the fields of one record over the members of one JSON object.
class RecordMemberReader {
public:
    RecordMemberReader(const RecordJson& object, record_json_detail::ReadFailure& failure)
        : object(object), failure(failure), used(object.size(), false) {}

    template <class T> void operator()(std::string_view name, T& field) {
        if (failed) return;
        const RecordJson* member = Claim(name);
        if (member == nullptr) return;  // keeps the fresh record's value
        if (!ReadRecordValue(*member, field, failure)) {
            failure.Within(name);
            failed = true;
        }
    }
    template <class F> void Computed(std::string_view, F&&) {}  // derived from the fields: never read

    bool Failed() const { return failed; }

private:
    const RecordJson* Claim(std::string_view name);

    const RecordJson& object;
    record_json_detail::ReadFailure& failure;
    std::vector<bool> used;  // a member sets one field at most
    bool failed = false;
};

template <class T> bool ReadRecordValue(const RecordJson& json, T& out, record_json_detail::ReadFailure& failure) {
    using record_json_detail::IsDictionary;
    using record_json_detail::IsList;
    const auto fail = [&failure](const char* message) {
        failure.Message = message;
        return false;
    };
    if constexpr (std::is_same_v<T, bool>) {
        if (!json.is_boolean()) return fail("expected true or false");
        out = json.get<bool>();
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        // By number, as written; a number the enumeration doesn't name yet is kept as it is.
        // By name, as older saves of some records carry them.
        if (json.is_string()) {
            const auto parsed = EnumParse<T>(json.get_ref<const std::string&>());
            if (!parsed) return fail("names no member");
            out = *parsed;
            return true;
        }
        std::underlying_type_t<T> raw = 0;
        if (!ReadRecordValue(json, raw, failure)) return false;
        out = static_cast<T>(raw);
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        if (json.is_number_unsigned()) {
            const auto v = json.get<uint64_t>();
            if (v > static_cast<uint64_t>(std::numeric_limits<T>::max())) return fail("number out of range");
            out = static_cast<T>(v);
            return true;
        }
        if (!json.is_number_integer()) return fail("expected a whole number");
        const auto v = json.get<int64_t>();
        if constexpr (std::is_unsigned_v<T>) {
            if (v < 0 || static_cast<uint64_t>(v) > std::numeric_limits<T>::max()) return fail("number out of range");
        } else {
            if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max())
                return fail("number out of range");
        }
        out = static_cast<T>(v);
        return true;
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!json.is_number()) return fail("expected a number");
        const double v = json.get<double>();
        if (!(v >= -std::numeric_limits<float>::max() && v <= std::numeric_limits<float>::max()))
            return fail("number out of range");
        out = static_cast<T>(v);
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!json.is_string()) return fail("expected a text");
        out = json.get<std::string>();
        return true;
    } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        if (json.is_null()) {
            out.reset();
            return true;
        }
        if (!json.is_string()) return fail("expected a text or null");
        out = json.get<std::string>();
        return true;
    } else if constexpr (Describable<T>) {
        // In place: a field without a member keeps what the parent's constructor gave it.
        if (!json.is_object()) return fail("expected an object");
        RecordMemberReader reader(json, failure);
        T::Describe(out, reader);
        return !reader.Failed();
    } else if constexpr (IsList<T>::value) {
        if (!json.is_array()) return fail("expected a list");
        T result;
        for (size_t i = 0; i < json.size(); ++i) {
            typename T::value_type item{};
            if (!ReadRecordValue(json[i], item, failure)) {
                failure.AtIndex(i);
                return false;
            }
            result.push_back(std::move(item));
        }
        out = std::move(result);
        return true;
    } else if constexpr (IsDictionary<T>::value) {
        if (!json.is_object()) return fail("expected a dictionary object");
        T result;
        using Key = typename IsDictionary<T>::Key;
        for (auto it = json.begin(); it != json.end(); ++it) {
            Key key{};
            if constexpr (std::is_same_v<Key, std::string>) {
                key = it.key();
            } else if (!record_json_detail::ParseIntKey(it.key(), key)) {
                failure.Within(it.key());
                return fail("key is not a whole number");
            }
            typename IsDictionary<T>::Value value{};
            if (!ReadRecordValue(it.value(), value, failure)) {
                failure.Within(it.key());
                return false;
            }
            result.Set(key, std::move(value));
        }
        out = std::move(result);
        return true;
    } else {
        static_assert(Describable<T>, "a record field of a kind the record text has no form for");
        return false;
    }
}

// The JSON tree of a stored text; discarded when the text is not JSON.
RecordJson ParseRecordText(std::string_view text);

// Reads a whole record from its stored text, member by member, starting from a fresh record.
// `out` is replaced only when the text fits; otherwise it is left as it was and `problem` says
// where and why, without quoting the text (records hold account ids).
template <class T> bool DecodeRecord(std::string_view text, T& out, std::string& problem) {
    const RecordJson json = ParseRecordText(text);
    if (json.is_discarded()) {
        problem = "not valid JSON";
        return false;
    }
    if (!json.is_object()) {
        problem = "not a JSON object";
        return false;
    }
    T record{};
    record_json_detail::ReadFailure failure;
    if (!ReadRecordValue(json, record, failure)) {
        problem = failure.Path.empty() ? failure.Message : failure.Path + ": " + failure.Message;
        return false;
    }
    out = std::move(record);
    return true;
}

}  // namespace kuvo
