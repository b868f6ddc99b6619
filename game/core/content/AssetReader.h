#pragma once
// Reads authored content (content/*.json) into settings objects: the engine's content reader
// (member readers that name the path of every problem, strict whole-number reads, type tags)
// with what only the game knows: where the content folder is, its enumerations by member name,
// and its identities. One reader per asset file; reading never throws; a wrong member keeps its
// default and is recorded as a problem, and the owner of the read decides whether the asset is
// usable.
//
// Catalogues whose faulty entries are dropped (items, missions, daily reward, level map) use the
// strict readers (Take*, ForEachObject, LoadObjectFile): they say whether the member could be
// used, so the caller skips the entry and keeps the rest of the catalogue.
#include "engine/content/ContentReader.h"
#include "game/core/SerializableGuid.h"
#include "game/core/types/EnumNames.h"

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kuvo {

using Json = engine::ContentJson;

class AssetReader : public engine::ContentReader {
public:
    using ContentReader::ContentReader;

    // The content folder: the application's content path when set, else the source tree's content/.
    static std::filesystem::path ContentDirectory();
    // Parses a file of the content folder (a relative name) or any path. Nothing, and a problem, on failure.
    std::optional<Json> LoadFile(const std::filesystem::path& fileName);
    // Like LoadFile, but the document must be an object.
    std::optional<Json> LoadObjectFile(const std::filesystem::path& fileName);

    // An identity authored as {"Part1": .., "Part2": .., "Part3": .., "Part4": ..}.
    SerializableGuid ReadGuid(const Json& object, std::string_view field);
    // Enum members are authored by member name; a decimal number naming a member is accepted too.
    template <typename E> E ReadEnum(const Json& object, std::string_view field, E fallback) {
        return ContentReader::ReadEnum(object, field, fallback, [](const std::string& name) { return EnumParse<E>(name); });
    }
    // Strict: the member must be text naming a member (see ContentReader::TakeEnum).
    template <typename E> bool TakeEnum(const Json& object, std::string_view field, E& out, Need need = Need::Required) {
        return ContentReader::TakeEnum(object, field, out, [](const std::string& name) { return EnumParse<E>(name); }, need);
    }

    // The end of a strict read: with any problem, logs them all, adds them to `problems` (when
    // given) and answers nothing; otherwise the value read.
    template <typename T> std::optional<T> Finish(std::optional<T> value, std::vector<std::string>* problems) {
        if (!HasProblems()) return value;
        LogProblems();
        if (problems != nullptr) problems->insert(problems->end(), GetProblems().begin(), GetProblems().end());
        return std::nullopt;
    }

private:
    static std::filesystem::path Resolve(const std::filesystem::path& fileName);
};

// Makes objects of a polymorphic family from entries carrying the type tag.
template <typename Base> using KindRegistry = engine::KindRegistry<Base, AssetReader>;

}  // namespace kuvo
