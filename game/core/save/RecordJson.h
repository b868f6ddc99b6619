/*
 * Turns records into JSON text and back by passing a visitor to each record's Describe.
 * EncodeRecord builds a tree through ToRecordJson, where a RecordWriter collects the fields of
 * each record, and dumps it as text. DecodeRecord parses the text, and FromRecordJson walks the
 * tree with a RecordReader that claims a JSON member for each field. Both directions choose their
 * branch by type at compile time and recurse through containers. Records, lists and dictionaries
 * are read into temporaries and moved out only on success.
 */
#pragma once
// The text form of the saved records: one JSON object without indentation, one member per
// field named exactly as the field, in declaration order (the `Id` of the record first), then
// the record's computed members. Integers and enumerations (by number) are JSON integers,
// floats the shortest text that reads back to the same float, booleans true/false, unset
// texts null, lists arrays, dictionaries and nested records objects.
//
// A record describes itself once, for both directions:
//     template <class Self, class V> static void Describe(Self& self, V& v) {
//         v("Level", self.Level);
//         v.Computed("PlayerID", [&] { return self.PlayerID(); });
//     }
//
// Reading is strict for stored texts: a text that is not JSON, a member of the wrong type, a
// missing member or an unknown one rejects the whole text (the caller then uses a fresh
// record). Members match by exact name first, then ignoring letter case. Computed members are
// accepted and ignored. The lenient mode (used for configuration texts) lets missing members
// keep their defaults and ignores unknown ones.
#include "game/core/save/Dictionary.h"
#include "game/core/types/EnumNames.h"

#include <nlohmann/json.hpp>

#include <cmath>
#include <concepts>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace kuvo {

using RecordJson = nlohmann::basic_json<nlohmann::ordered_map, std::vector, std::string, bool, std::int64_t,
                                        std::uint64_t, float>;

// Passed down unchanged to nested records, lists and dictionaries, so one mode governs the whole
// text.
enum class ReadMode { Strict, Lenient };

namespace record_json_detail {
// A visitor that does nothing; it offers both call forms a Describe may use, so the concept below
// can test a type without a real reader or writer.
struct Probe {
    template <class T> void operator()(std::string_view, T&) {}
    template <class F> void Computed(std::string_view, F&&) {}
};
bool EqualsIgnoringCase(std::string_view a, std::string_view b);
bool ParseIntKey(std::string_view text, int& out);
}  // namespace record_json_detail

// For a type without a Describe, such as std::vector<int>, the expression is merely invalid and
// the concept is false, so such types fall through to the container overloads.
template <class T>
concept Describable = requires(T& t, record_json_detail::Probe& p) { T::Describe(t, p); };

// ---------------------------------------------------------------------------------------------
// Writing

template <class T> RecordJson ToRecordJson(const T& value);
// Declared before ToRecordJson because the two call each other: for a std::vector<int>,
// argument-dependent lookup searches only std and would not find an overload declared later.
template <class T> RecordJson ToRecordJsonContainer(const std::vector<T>& list);
template <class K, class V> RecordJson ToRecordJsonContainer(const Dictionary<K, V>& dict);

class RecordWriter {
public:
    template <class T> void operator()(std::string_view name, const T& field) {
        // The object keeps insertion order, so the order of calls in Describe is the order of
        // members in the text.
        Object[std::string(name)] = ToRecordJson(field);
    }
    template <class F> void Computed(std::string_view name, F&& compute) {
        Object[std::string(name)] = ToRecordJson(compute());
    }
    RecordJson Object = RecordJson::object();
};

template <class T> RecordJson ToRecordJson(const T& value) {
    if constexpr (std::is_same_v<T, bool>) {
        return value;
    } else if constexpr (std::is_enum_v<T>) {
        return static_cast<std::int64_t>(value);
    } else if constexpr (std::is_integral_v<T>) {
        return value;
    } else if constexpr (std::is_floating_point_v<T>) {
        // JSON has no NaN or infinity; the setters refuse them, this only keeps the text readable.
        return std::isfinite(value) ? static_cast<float>(value) : 0.0f;
    } else if constexpr (std::is_same_v<T, std::string>) {
        return value;
    } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        // Unset and empty stay distinct: an unset text becomes null, an empty one "".
        return value ? RecordJson(*value) : RecordJson(nullptr);
    } else if constexpr (Describable<T>) {
        RecordWriter writer;
        T::Describe(value, writer);
        // A member of a local is not moved implicitly on return; without the move the whole tree
        // would be copied at each nesting level.
        return std::move(writer.Object);
    } else {
        return ToRecordJsonContainer(value);
    }
}

template <class T> RecordJson ToRecordJsonContainer(const std::vector<T>& list) {
    RecordJson array = RecordJson::array();
    for (const T& item : list) array.push_back(ToRecordJson(item));
    return array;
}

template <class K, class V> RecordJson ToRecordJsonContainer(const Dictionary<K, V>& dict) {
    RecordJson object = RecordJson::object();
    for (const auto& [key, value] : dict) {
        // JSON object keys are texts, so whole-number keys are written in decimal: key 3 with the
        // list 1, 2 becomes {"3":[1,2]}.
        if constexpr (std::is_same_v<K, std::string>) object[key] = ToRecordJson(value);
        else object[std::to_string(key)] = ToRecordJson(value);
    }
    return object;
}

template <class T> std::string EncodeRecord(const T& record) {
    // Invalid UTF-8 in a text is written as the replacement character; the library's default
    // handler would throw instead. Other non-ASCII characters are written unescaped.
    return ToRecordJson(record).dump(-1, ' ', false, nlohmann::detail::error_handler_t::replace);
}

// ---------------------------------------------------------------------------------------------
// Reading

template <class T> bool FromRecordJson(const RecordJson& json, T& out, ReadMode mode, std::string& problem);
template <class T> bool FromRecordJsonContainer(const RecordJson& json, std::vector<T>& out, ReadMode mode,
                                                std::string& problem);
template <class K, class V> bool FromRecordJsonContainer(const RecordJson& json, Dictionary<K, V>& out, ReadMode mode,
                                                         std::string& problem);

// Visits one JSON object for one record. `used` marks the members already claimed, so no member
// fills two fields and Finish can find the leftovers. It holds references to the object and to
// `problem`, which must both outlive it.
class RecordReader {
public:
    RecordReader(const RecordJson& object, ReadMode mode, std::string& problem)
        : object(object), mode(mode), problem(problem), used(object.size(), false) {}

    template <class T> void operator()(std::string_view name, T& field) {
        // After the first failure the remaining fields are skipped, so `problem` keeps the first
        // reason.
        if (!ok) return;
        const RecordJson* member = Claim(name);
        if (member == nullptr) {
            if (mode == ReadMode::Strict) Fail(std::string(name), "missing member");
            return;
        }
        std::string inner;
        // Each level puts its name in front of the inner reason, which gives a path such as
        // "adSessionConfig: LevelShowAd: expected a whole number".
        if (!FromRecordJson(*member, field, mode, inner)) Fail(std::string(name), inner);
    }
    template <class F> void Computed(std::string_view name, F&&) {
        // Claiming the member keeps Finish from reporting it as unknown. Its absence is no
        // failure, even in strict mode.
        if (ok) Claim(name);
    }

    // After Describe: true when every member was accepted.
    bool Finish() {
        if (!ok || mode == ReadMode::Lenient) return ok;
        size_t index = 0;
        for (auto it = object.begin(); it != object.end(); ++it, ++index) {
            if (!used[index]) {
                Fail(it.key(), "unknown member");
                break;
            }
        }
        return ok;
    }

private:
    // The exact pass must come first because names may differ only in case: with fields `Id` and
    // `ID`, a single loose pass over a text that lists "ID" first would give its value to `Id`.
    const RecordJson* Claim(std::string_view name) {
        size_t index = 0;
        for (auto it = object.begin(); it != object.end(); ++it, ++index)
            if (!used[index] && it.key() == name) return Use(index, it);
        index = 0;
        for (auto it = object.begin(); it != object.end(); ++it, ++index)
            if (!used[index] && record_json_detail::EqualsIgnoringCase(it.key(), name)) return Use(index, it);
        return nullptr;
    }
    template <class It> const RecordJson* Use(size_t index, It it) {
        used[index] = true;
        return &it.value();
    }
    void Fail(const std::string& name, const std::string& why) {
        ok = false;
        problem = name + ": " + why;
    }

    const RecordJson& object;
    ReadMode mode;
    std::string& problem;
    std::vector<bool> used;
    bool ok = true;
};

template <class T> bool FromRecordJsonContainer(const RecordJson& json, std::vector<T>& out, ReadMode mode,
                                                std::string& problem) {
    // Items are gathered in `result`, so a bad item leaves `out` as it was; the reason names its
    // position, counted from 0.
    if (!json.is_array()) { problem = "expected a list"; return false; }
    std::vector<T> result;
    result.reserve(json.size());
    for (size_t i = 0; i < json.size(); ++i) {
        T item{};
        std::string inner;
        if (!FromRecordJson(json[i], item, mode, inner)) {
            problem = "[" + std::to_string(i) + "]: " + inner;
            return false;
        }
        result.push_back(std::move(item));
    }
    out = std::move(result);
    return true;
}

template <class K, class V> bool FromRecordJsonContainer(const RecordJson& json, Dictionary<K, V>& out, ReadMode mode,
                                                         std::string& problem) {
    if (!json.is_object()) { problem = "expected a dictionary object"; return false; }
    Dictionary<K, V> result;
    for (auto it = json.begin(); it != json.end(); ++it) {
        K key{};
        // Keys are either texts or int, since ParseIntKey fills an int; a key such as "1.5"
        // refuses the whole dictionary.
        if constexpr (std::is_same_v<K, std::string>) {
            key = it.key();
        } else if (!record_json_detail::ParseIntKey(it.key(), key)) {
            problem = "key \"" + it.key() + "\" is not a whole number";
            return false;
        }
        V value{};
        std::string inner;
        if (!FromRecordJson(it.value(), value, mode, inner)) {
            problem = it.key() + ": " + inner;
            return false;
        }
        result.Set(key, std::move(value));
    }
    out = std::move(result);
    return true;
}

template <class T> bool FromRecordJson(const RecordJson& json, T& out, ReadMode mode, std::string& problem) {
    // Must come before the whole-number branch: bool is an integral type too, and true would be
    // refused there as not a number.
    if constexpr (std::is_same_v<T, bool>) {
        if (!json.is_boolean()) { problem = "expected true or false"; return false; }
        out = json.get<bool>();
        return true;
    } else if constexpr (std::is_enum_v<T>) {
        // Enumerations are written by number, but a member name given as text is accepted as well.
        if (json.is_string()) {
            const auto parsed = EnumParse<T>(json.get_ref<const std::string&>());
            if (!parsed) { problem = "unknown member name"; return false; }
            out = *parsed;
            return true;
        }
        std::int64_t raw = 0;
        if (!FromRecordJson(json, raw, mode, problem)) return false;
        // The range is tested before the cast because a large number could wrap onto a real
        // member: 4294967296 would become 0 in an enumeration based on a 32-bit int.
        if (raw < std::numeric_limits<int>::min() || raw > std::numeric_limits<int>::max()
            || !EnumIsDefined(static_cast<T>(raw))) {
            problem = "value " + std::to_string(raw) + " names no member";
            return false;
        }
        out = static_cast<T>(raw);
        return true;
    } else if constexpr (std::is_integral_v<T>) {
        // The parser stores a number without a minus sign as unsigned, so 5 is handled here and -5
        // below. Comparing as unsigned 64-bit keeps huge values from wrapping; for an int,
        // 3000000000 is refused.
        if (json.is_number_unsigned()) {
            const auto v = json.get<std::uint64_t>();
            if (v > static_cast<std::uint64_t>(std::numeric_limits<T>::max())) { problem = "number out of range"; return false; }
            out = static_cast<T>(v);
            return true;
        }
        // A number written with a fraction or exponent is parsed as a float, so 5.0 is refused
        // even though its value is whole.
        if (!json.is_number_integer()) { problem = "expected a whole number"; return false; }
        const auto v = json.get<std::int64_t>();
        if constexpr (std::is_unsigned_v<T>) {
            // A negative number is refused for an unsigned field; the cast would turn -1 into the
            // type's largest value.
            if (v < 0) { problem = "number out of range"; return false; }
            if (static_cast<std::uint64_t>(v) > std::numeric_limits<T>::max()) { problem = "number out of range"; return false; }
        } else {
            if (v < std::numeric_limits<T>::min() || v > std::numeric_limits<T>::max()) {
                problem = "number out of range";
                return false;
            }
        }
        out = static_cast<T>(v);
        return true;
    } else if constexpr (std::is_floating_point_v<T>) {
        if (!json.is_number()) { problem = "expected a number"; return false; }
        const float v = json.get<float>();
        if (!std::isfinite(v)) { problem = "number out of range"; return false; }
        out = static_cast<T>(v);
        return true;
    } else if constexpr (std::is_same_v<T, std::string>) {
        if (!json.is_string()) { problem = "expected a text"; return false; }
        out = json.get<std::string>();
        return true;
    } else if constexpr (std::is_same_v<T, std::optional<std::string>>) {
        if (json.is_null()) { out.reset(); return true; }
        if (!json.is_string()) { problem = "expected a text or null"; return false; }
        out = json.get<std::string>();
        return true;
    } else if constexpr (Describable<T>) {
        if (!json.is_object()) { problem = "expected an object"; return false; }
        // Starts from the type's defaults, so a member missing in lenient mode gets its default
        // and not the value `out` held before.
        T result{};
        RecordReader reader(json, mode, problem);
        T::Describe(result, reader);
        // The reader writes straight into `problem`, so the reason is already set when this
        // returns false.
        if (!reader.Finish()) return false;
        out = std::move(result);
        return true;
    } else {
        return FromRecordJsonContainer(json, out, mode, problem);
    }
}

// Reads a whole record from text into `out` (left untouched on failure). `problem` says why
// the text was refused, without quoting it.
template <class T> bool DecodeRecord(std::string_view text, T& out, ReadMode mode, std::string& problem) {
    // The last argument turns exceptions off, so malformed text yields a discarded value. Empty
    // text counts as malformed too, so a caller that treats it as a first start must test for it
    // beforehand.
    const RecordJson json = RecordJson::parse(text.begin(), text.end(), nullptr, false);
    if (json.is_discarded()) { problem = "not valid JSON"; return false; }
    if (!json.is_object()) { problem = "not a JSON object"; return false; }
    return FromRecordJson(json, out, mode, problem);
}

}  // namespace kuvo
