#pragma once
// Reads authored content (content/*.json) into settings objects. One reader per asset file:
// it carries the file's name and the path of the member being read, so every problem it
// records says where it is. Reading never throws; a wrong member keeps its default and is
// recorded as a problem, and the owner of the read decides whether the asset is usable.
//
// Catalogues whose faulty entries are dropped (items, missions, daily reward, level map) use the
// strict readers (Take*, ForEachObject, LoadObjectFile): they say whether the member could be
// used, so the caller skips the entry and keeps the rest of the catalogue.
#include "game/core/SerializableGuid.h"
#include "game/core/types/EnumNames.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace kuvo {

using Json = nlohmann::ordered_json;

class AssetReader {
public:
    // Member that names the kind of a polymorphic entry ("PlayerSetting", "ShardRewardSetting"...).
    static constexpr std::string_view TYPE_TAG = "$type";

    // Whether a strict member must be present.
    enum class Need { Optional, Required };

    // With `logAsRecorded`, each problem is also written to the error log as it is recorded.
    explicit AssetReader(std::string assetName, bool logAsRecorded = false)
        : assetName(std::move(assetName)), logAsRecorded(logAsRecorded) {}

    // The content folder: the application's content path when set, else the source tree's content/.
    static std::filesystem::path ContentDirectory();
    // Parses a file of the content folder (a relative name) or any path. Nothing, and a problem, on failure.
    std::optional<Json> LoadFile(const std::filesystem::path& fileName);
    std::optional<Json> ParseText(std::string_view text);

    // Member readers: a missing member keeps `fallback` silently; a member of the wrong type keeps it
    // and records a problem.
    bool ReadBool(const Json& object, std::string_view field, bool fallback);
    int ReadInt(const Json& object, std::string_view field, int fallback);
    float ReadFloat(const Json& object, std::string_view field, float fallback);
    std::string ReadString(const Json& object, std::string_view field, std::string fallback = {});
    // An identity authored as {"Part1": .., "Part2": .., "Part3": .., "Part4": ..}.
    SerializableGuid ReadGuid(const Json& object, std::string_view field);
    // Enum members are authored by member name; a decimal number naming a member is accepted too.
    template <typename E> E ReadEnum(const Json& object, std::string_view field, E fallback);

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
    template <typename E> bool TakeEnum(const Json& object, std::string_view field, E& out, Need need = Need::Required);
    // Like ForEach, but an element that is not an object is reported and skipped.
    void ForEachObject(const Json& object, std::string_view field, const std::function<void(const Json&)>& readOne);
    // Like LoadFile / ParseText, but the document must be an object.
    std::optional<Json> LoadObjectFile(const std::filesystem::path& fileName);
    std::optional<Json> ParseObjectText(std::string_view text);

    void AddProblem(std::string_view message);
    // Records "<path>.<field> <message>" (just "<path> <message>" for an empty field).
    void AddProblemAt(std::string_view field, std::string_view message);
    const std::vector<std::string>& GetProblems() const { return problems; }
    bool HasProblems() const { return !problems.empty(); }
    const std::string& GetAssetName() const { return assetName; }
    // Writes every problem to the error log (each starts with "Error: ").
    void LogProblems() const;

private:
    const Json* Member(const Json& object, std::string_view field);
    // The member as it is authored (null included) for the strict readers; nothing, with a
    // problem when it is required, when it is absent.
    const Json* Present(const Json& object, std::string_view field, Need need, bool& usable);
    std::string Where(std::string_view field) const;

    std::string assetName;
    bool logAsRecorded = false;
    std::vector<std::string> path;
    std::vector<std::string> problems;
};

// Makes objects of a polymorphic family from entries carrying the type tag.
template <typename Base> class KindRegistry {
public:
    using Factory = std::function<std::unique_ptr<Base>(const Json&, AssetReader&)>;

    void Register(std::string tag, Factory factory) { factories[std::move(tag)] = std::move(factory); }

    // Null (with a problem recorded) for an entry without a known tag; a JSON null gives null silently,
    // since an authored slot may be left empty.
    std::unique_ptr<Base> Create(const Json& entry, AssetReader& reader) const {
        if (entry.is_null()) return nullptr;
        if (!entry.is_object()) { reader.AddProblem("entry is not an object"); return nullptr; }
        const std::string tag = reader.ReadString(entry, AssetReader::TYPE_TAG);
        auto found = factories.find(tag);
        if (found == factories.end()) {
            reader.AddProblem(tag.empty() ? std::string("entry has no \"$type\"") : "unknown \"$type\" " + tag);
            return nullptr;
        }
        return found->second(entry, reader);
    }

private:
    std::map<std::string, Factory, std::less<>> factories;
};

template <typename E> E AssetReader::ReadEnum(const Json& object, std::string_view field, E fallback) {
    const Json* value = Member(object, field);
    if (value == nullptr) return fallback;
    std::optional<E> parsed;
    if (value->is_string()) parsed = EnumParse<E>(value->get_ref<const std::string&>());
    else if (value->is_number_integer()) parsed = EnumParse<E>(std::to_string(value->get<long long>()));
    if (!parsed) {
        AddProblem(Where(field) + " names no member: " + value->dump());
        return fallback;
    }
    return *parsed;
}

template <typename E> bool AssetReader::TakeEnum(const Json& object, std::string_view field, E& out, Need need) {
    std::string text;
    if (!TakeString(object, field, text, need)) return false;
    if (text.empty() && need == Need::Optional) return true;
    const std::optional<E> parsed = EnumParse<E>(text);
    if (!parsed) {
        AddProblemAt(field, "names no member: " + text);
        return false;
    }
    out = *parsed;
    return true;
}

}  // namespace kuvo
