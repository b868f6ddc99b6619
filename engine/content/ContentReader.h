#pragma once
// Reads one authored JSON document (content/*.json) member by member. The reader carries the
// document's name and the path of the member being read, so every problem it records says
// where it is ("items.json: items.LstInventory[0].Type is not a text"). Reading never throws; a
// wrong member keeps its default and is recorded as a problem, and the owner of the read decides
// whether the document is usable.
//
// Two families of member readers:
// - lenient (Read*, ForEach): a missing or null member keeps the fallback silently;
// - strict (Take*, ForEachObject): they say whether the member could be used, so a caller can
//   skip a faulty entry and keep the rest of its list.
// Outside text quoted in a problem (a name that matches nothing) is cut short (Debug::Excerpt).
#include "engine/core/Debug.h"

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

using ContentJson = nlohmann::ordered_json;

class ContentReader {
public:
    using Json = ContentJson;

    // Member that names the kind of a polymorphic entry ("PlayerSetting", "ShardRewardSetting"...).
    static constexpr std::string_view TYPE_TAG = "$type";

    // Whether a strict member must be present.
    enum class Need { Optional, Required };

    // With `logAsRecorded`, each problem is also written to the error log as it is recorded.
    explicit ContentReader(std::string assetName, bool logAsRecorded = false)
        : assetName(std::move(assetName)), logAsRecorded(logAsRecorded) {}

    // Parses a document. Nothing, and a problem, on failure.
    std::optional<Json> LoadFile(const std::filesystem::path& file);
    std::optional<Json> ParseText(std::string_view text);
    // Like LoadFile / ParseText, but the document must be an object.
    std::optional<Json> LoadObjectFile(const std::filesystem::path& file);
    std::optional<Json> ParseObjectText(std::string_view text);

    // Lenient readers: a missing member keeps `fallback` silently; a member of the wrong type keeps
    // it and records a problem.
    bool ReadBool(const Json& object, std::string_view field, bool fallback);
    int ReadInt(const Json& object, std::string_view field, int fallback);
    float ReadFloat(const Json& object, std::string_view field, float fallback);
    std::string ReadString(const Json& object, std::string_view field, std::string fallback = {});
    // Enumerations are authored by member name; a decimal number naming a member is accepted too.
    // `parse` maps a name to its member (nothing for no member).
    template <typename E, typename Parse>
    E ReadEnum(const Json& object, std::string_view field, E fallback, Parse parse);

    // Walks an array member; `readOne` gets each element with the path set to "field[i]".
    void ForEach(const Json& object, std::string_view field, const std::function<void(const Json&)>& readOne);
    // Runs `body` with "name" appended to the current member path (for nested objects).
    void Within(std::string_view name, const std::function<void()>& body);
    // The current member path as problems name it ("(root)" at the top); reading an entry later
    // under the same name is Within(place, ...) from the top.
    std::string Place() const { return Where({}); }

    // Strict readers: false (with a problem) when the member is mistyped, or missing while required;
    // a missing optional member leaves `out` as it is. A null member counts as mistyped. Enum members
    // must be text here; an empty text is accepted (as nothing) when the member is optional.
    bool TakeInt(const Json& object, std::string_view field, int& out, Need need = Need::Required);
    bool TakeFloat(const Json& object, std::string_view field, float& out, Need need = Need::Optional);
    bool TakeBool(const Json& object, std::string_view field, bool& out, Need need = Need::Optional);
    bool TakeString(const Json& object, std::string_view field, std::string& out, Need need = Need::Optional);
    template <typename E, typename Parse>
    bool TakeEnum(const Json& object, std::string_view field, E& out, Parse parse, Need need = Need::Required);
    // Like ForEach, but an element that is not an object is reported and skipped.
    void ForEachObject(const Json& object, std::string_view field, const std::function<void(const Json&)>& readOne);

    // A whole number that fits an int; nothing for anything else (fractions, and huge unsigned
    // values, which must not wrap round to negatives).
    static std::optional<int> WholeNumber(const Json& value);

    void AddProblem(std::string_view message);
    // Records "<path>.<field> <message>" (just "<path> <message>" for an empty field).
    void AddProblemAt(std::string_view field, std::string_view message);
    const std::vector<std::string>& GetProblems() const { return problems; }
    bool HasProblems() const { return !problems.empty(); }
    const std::string& GetAssetName() const { return assetName; }
    // Writes every problem to the error log (each starts with "Error: ").
    void LogProblems() const;

protected:
    // The member, or null when it is absent or null (the lenient readers' view).
    const Json* Member(const Json& object, std::string_view field);
    // The member as it is authored (null included) for the strict readers; nothing, with a
    // problem when it is required, when it is absent.
    const Json* Present(const Json& object, std::string_view field, Need need, bool& usable);
    std::string Where(std::string_view field) const;

private:
    std::string assetName;
    bool logAsRecorded = false;
    std::vector<std::string> path;
    std::vector<std::string> problems;
};

// Makes objects of a polymorphic family from entries carrying the type tag. `Reader` is the
// reader the factories take (a ContentReader or a kind of one).
template <typename Base, typename Reader = ContentReader> class KindRegistry {
public:
    using Factory = std::function<std::unique_ptr<Base>(const ContentJson&, Reader&)>;

    void Register(std::string tag, Factory factory) { factories[std::move(tag)] = std::move(factory); }

    // Null (with a problem recorded) for an entry without a known tag; a JSON null gives null silently,
    // since an authored slot may be left empty.
    std::unique_ptr<Base> Create(const ContentJson& entry, Reader& reader) const;

private:
    std::map<std::string, Factory, std::less<>> factories;
};

template <typename E, typename Parse>
E ContentReader::ReadEnum(const Json& object, std::string_view field, E fallback, Parse parse) {
    const Json* value = Member(object, field);
    if (value == nullptr) return fallback;
    std::optional<E> parsed;
    if (value->is_string())
        parsed = parse(value->template get_ref<const std::string&>());
    else if (value->is_number_integer())
        parsed = parse(std::to_string(value->template get<long long>()));
    if (!parsed) {
        AddProblem(Where(field) + " names no member: " + Debug::Excerpt(value->dump()));
        return fallback;
    }
    return *parsed;
}

template <typename E, typename Parse>
bool ContentReader::TakeEnum(const Json& object, std::string_view field, E& out, Parse parse, Need need) {
    std::string text;
    if (!TakeString(object, field, text, need)) return false;
    if (text.empty() && need == Need::Optional) return true;
    const std::optional<E> parsed = parse(text);
    if (!parsed) {
        AddProblemAt(field, "names no member: " + Debug::Excerpt(text));
        return false;
    }
    out = *parsed;
    return true;
}

template <typename Base, typename Reader>
std::unique_ptr<Base> KindRegistry<Base, Reader>::Create(const ContentJson& entry, Reader& reader) const {
    if (entry.is_null()) return nullptr;
    if (!entry.is_object()) {
        reader.AddProblem("entry is not an object");
        return nullptr;
    }
    const std::string tag = reader.ReadString(entry, ContentReader::TYPE_TAG);
    auto found = factories.find(tag);
    if (found == factories.end()) {
        reader.AddProblem(tag.empty() ? std::string("entry has no \"$type\"")
                                      : "unknown \"$type\" " + Debug::Excerpt(tag));
        return nullptr;
    }
    return found->second(entry, reader);
}

}  // namespace engine
