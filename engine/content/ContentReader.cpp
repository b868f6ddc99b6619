/*
 * Turns JSON text into a document, picks typed members out of it and collects a message for each
 * fault found. The load and parse calls return the document; the member readers then look fields
 * up through Member or Present, which differ in how they treat null and missing. The walkers push
 * names onto a shared path while a callback runs, so faults found inside it carry their place.
 * Every message ends up in AddProblem, which puts the asset name in front and stores it.
 */
#include "engine/content/ContentReader.h"

#include "engine/core/Debug.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>

namespace engine {

namespace {

std::optional<std::string> ReadWholeFile(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) return std::nullopt;
    std::ostringstream text;
    // An empty file gives an empty text rather than nothing, so it is reported as a parse failure
    // and not as a file that can't be opened.
    text << in.rdbuf();
    return text.str();
}

ContentJson Parse(std::string_view text) {
    // With exceptions off, bad text comes back as a discarded value, which the callers must test
    // for. Comments in the JSON count as errors.
    return ContentJson::parse(text, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/false);
}

// A finite number that fits a float; nothing for anything else.
std::optional<float> FloatNumber(const ContentJson& value) {
    const double raw = value.get<double>();
    // The range is tested before the cast, since converting a double beyond the float range is
    // undefined. 1e39 is refused, as the largest float is about 3.4e38.
    if (!std::isfinite(raw) || std::fabs(raw) > std::numeric_limits<float>::max()) return std::nullopt;
    return static_cast<float>(raw);
}

}  // namespace

std::optional<int> ContentReader::WholeNumber(const Json& value) {
    // Tested first because is_number_integer is also true for unsigned values, and reading a huge
    // one as int64_t would wrap: 18446744073709551615 would turn into -1.
    if (value.is_number_unsigned()) {
        const uint64_t raw = value.get<uint64_t>();
        if (raw <= static_cast<uint64_t>(std::numeric_limits<int>::max())) return static_cast<int>(raw);
        return std::nullopt;
    }
    if (value.is_number_integer()) {
        const int64_t raw = value.get<int64_t>();
        if (raw >= std::numeric_limits<int>::min() && raw <= std::numeric_limits<int>::max())
            return static_cast<int>(raw);
    }
    // Numbers written with a fraction or exponent end here, even 5.0, because the parser stores
    // them as floating point.
    return std::nullopt;
}

std::optional<ContentJson> ContentReader::LoadFile(const std::filesystem::path& file) {
    const std::optional<std::string> text = ReadWholeFile(file);
    if (!text) {
        AddProblem("can't open " + file.string());
        return std::nullopt;
    }
    return ParseText(*text);
}

std::optional<ContentJson> ContentReader::LoadObjectFile(const std::filesystem::path& file) {
    const std::optional<std::string> text = ReadWholeFile(file);
    if (!text) {
        // The word file stands where a member name would, so the text reads "items.json: file
        // can't be opened at ...".
        AddProblemAt("file", "can't be opened at " + file.string());
        return std::nullopt;
    }
    return ParseObjectText(*text);
}

std::optional<ContentJson> ContentReader::ParseObjectText(std::string_view text) {
    Json parsed = Parse(text);
    // Broken syntax and a valid document with another root, such as an array, get the same
    // message.
    if (parsed.is_discarded() || !parsed.is_object()) {
        AddProblemAt("file", "is not a JSON object");
        return std::nullopt;
    }
    return parsed;
}

std::optional<ContentJson> ContentReader::ParseText(std::string_view text) {
    Json parsed = Parse(text);
    if (parsed.is_discarded()) {
        AddProblem("not valid JSON");
        return std::nullopt;
    }
    return parsed;
}

const ContentJson* ContentReader::Member(const Json& object, std::string_view field) {
    if (!object.is_object()) return nullptr;
    auto found = object.find(field);
    if (found == object.end() || found->is_null()) return nullptr;
    // Points into the caller's document, so it holds only while that document lives and isn't
    // changed.
    return &*found;
}

// When this returns null, usable is the answer the caller should give: true for an absent optional
// member, false for an absent required one. An authored null is returned as a value, so the
// caller's type check rejects it. An object argument that isn't an object counts as lacking the
// member.
const ContentJson* ContentReader::Present(const Json& object, std::string_view field, Need need, bool& usable) {
    auto found = object.is_object() ? object.find(field) : object.end();
    if (!object.is_object() || found == object.end()) {
        if (need == Need::Required) AddProblemAt(field, "is missing");
        usable = need == Need::Optional;
        return nullptr;
    }
    usable = true;
    return &*found;
}

std::string ContentReader::Where(std::string_view field) const {
    std::string where;
    for (const std::string& part : path) {
        // Index parts attach without a dot: the parts items, LstInventory and [0] with field Type
        // give "items.LstInventory[0].Type". Parts after the first must not be empty, because
        // front() reads their first character.
        if (!where.empty() && part.front() != '[') where += '.';
        where += part;
    }
    if (!field.empty()) {
        if (!where.empty()) where += '.';
        where += field;
    }
    return where.empty() ? std::string("(root)") : where;
}

bool ContentReader::ReadBool(const Json& object, std::string_view field, bool fallback) {
    const Json* value = Member(object, field);
    if (value == nullptr) return fallback;
    if (!value->is_boolean()) {
        AddProblem(Where(field) + " is not true or false");
        return fallback;
    }
    return value->get<bool>();
}

int ContentReader::ReadInt(const Json& object, std::string_view field, int fallback) {
    const Json* value = Member(object, field);
    if (value == nullptr) return fallback;
    // WholeNumber refuses fractions and values beyond int, so 3.5 and 3000000000 both keep the
    // fallback and record a problem.
    if (const std::optional<int> whole = WholeNumber(*value)) return *whole;
    AddProblem(Where(field) + " is not a whole number in range");
    return fallback;
}

float ContentReader::ReadFloat(const Json& object, std::string_view field, float fallback) {
    const Json* value = Member(object, field);
    if (value == nullptr) return fallback;
    // Whole numbers pass too, so an authored 3 reads as 3.0.
    if (!value->is_number()) {
        AddProblem(Where(field) + " is not a number");
        return fallback;
    }
    if (const std::optional<float> number = FloatNumber(*value)) return *number;
    AddProblem(Where(field) + " is out of range");
    return fallback;
}

std::string ContentReader::ReadString(const Json& object, std::string_view field, std::string fallback) {
    const Json* value = Member(object, field);
    if (value == nullptr) return fallback;
    if (!value->is_string()) {
        AddProblem(Where(field) + " is not text");
        return fallback;
    }
    return value->get<std::string>();
}

bool ContentReader::TakeInt(const Json& object, std::string_view field, int& out, Need need) {
    bool usable = false;
    const Json* value = Present(object, field, need, usable);
    // No value means Present has already recorded any problem and decided the answer. Here and in
    // the other Take calls, out is written only once the value has passed its checks.
    if (value == nullptr) return usable;
    const std::optional<int> whole = WholeNumber(*value);
    if (!whole) {
        AddProblemAt(field, "is not a 32-bit integer");
        return false;
    }
    out = *whole;
    return true;
}

bool ContentReader::TakeFloat(const Json& object, std::string_view field, float& out, Need need) {
    bool usable = false;
    const Json* value = Present(object, field, need, usable);
    if (value == nullptr) return usable;
    if (!value->is_number()) {
        AddProblemAt(field, "is not a number");
        return false;
    }
    const std::optional<float> number = FloatNumber(*value);
    if (!number) {
        AddProblemAt(field, "is out of range");
        return false;
    }
    out = *number;
    return true;
}

bool ContentReader::TakeBool(const Json& object, std::string_view field, bool& out, Need need) {
    bool usable = false;
    const Json* value = Present(object, field, need, usable);
    if (value == nullptr) return usable;
    if (!value->is_boolean()) {
        AddProblemAt(field, "is not a boolean");
        return false;
    }
    out = value->get<bool>();
    return true;
}

bool ContentReader::TakeString(const Json& object, std::string_view field, std::string& out, Need need) {
    bool usable = false;
    const Json* value = Present(object, field, need, usable);
    if (value == nullptr) return usable;
    if (!value->is_string()) {
        AddProblemAt(field, "is not a text");
        return false;
    }
    out = value->get<std::string>();
    return true;
}

void ContentReader::ForEachObject(const Json& object, std::string_view field,
                                  const std::function<void(const Json&)>& readOne) {
    if (!object.is_object()) return;
    auto found = object.find(field);
    // A missing array is skipped silently, but an authored null reaches the array test below and
    // is reported, unlike in ForEach.
    if (found == object.end()) return;
    if (!found->is_array()) {
        AddProblemAt(field, "is not an array");
        return;
    }
    for (size_t i = 0; i < found->size(); ++i) {
        // Name and index are separate parts, so each round must pop twice to leave the path as it
        // was.
        path.push_back(std::string(field));
        path.push_back("[" + std::to_string(i) + "]");
        const Json& element = (*found)[i];
        // A wrong element doesn't end the walk. The empty field makes the message name the element
        // itself, as in "LstInventory[2] is not an object".
        if (element.is_object())
            readOne(element);
        else
            AddProblemAt({}, "is not an object");
        path.pop_back();
        path.pop_back();
    }
}

void ContentReader::ForEach(const Json& object, std::string_view field,
                            const std::function<void(const Json&)>& readOne) {
    const Json* value = Member(object, field);
    if (value == nullptr) return;
    if (!value->is_array()) {
        AddProblem(Where(field) + " is not a list");
        return;
    }
    for (size_t i = 0; i < value->size(); ++i) {
        path.push_back(std::string(field));
        path.push_back("[" + std::to_string(i) + "]");
        // Elements are passed on whatever their type, null included, so the callback has to check
        // them.
        readOne((*value)[i]);
        path.pop_back();
        path.pop_back();
    }
}

void ContentReader::Within(std::string_view name, const std::function<void()>& body) {
    path.push_back(std::string(name));
    // The name comes off only after body returns normally, so body must not throw.
    body();
    path.pop_back();
}

void ContentReader::AddProblem(std::string_view message) {
    std::string text = assetName;
    // The path is added only when the message doesn't already begin with it. Inside items[0],
    // "items[0].Type is not text" stays as it is, while "entry is not an object" becomes
    // "items[0]: entry is not an object". At the root nothing is added.
    if (!path.empty() && message.find(Where({})) != 0) text += ": " + Where({});
    text += ": ";
    text += message;
    // Logging must come before the move below, which gives the text away.
    if (logAsRecorded) Debug::LogErrorFormat("Error: {}", text);
    problems.push_back(std::move(text));
}

void ContentReader::AddProblemAt(std::string_view field, std::string_view message) {
    // Starting with the full path keeps AddProblem from adding it a second time.
    std::string text = Where(field);
    text += ' ';
    text += message;
    AddProblem(text);
}

void ContentReader::LogProblems() const {
    // The list is kept, so a second call writes the same lines again, as does a call on a reader
    // that logs while recording.
    for (const std::string& problem : problems) Debug::LogErrorFormat("Error: {}", problem);
}

}  // namespace engine
