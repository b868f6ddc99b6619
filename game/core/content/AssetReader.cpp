/*
 * Finds content files and reads identities on top of the engine's reader. Both load calls pass
 * their name through Resolve first, so parsing is left to the base class and only the path is
 * decided here.
 */
#include "game/core/content/AssetReader.h"

#include "engine/core/Application.h"

#include <cstdint>
#include "SourcePaths.h"

namespace kuvo {

std::filesystem::path AssetReader::ContentDirectory() {
    const std::string& configured = engine::Application::ContentPath();
    if (!configured.empty()) return configured;
    return GAME_CONTENT_DIR;
}

std::filesystem::path AssetReader::Resolve(const std::filesystem::path& fileName) {
    return fileName.is_absolute() ? fileName : ContentDirectory() / fileName;
}

std::optional<Json> AssetReader::LoadFile(const std::filesystem::path& fileName) {
    return ContentReader::LoadFile(Resolve(fileName));
}

std::optional<Json> AssetReader::LoadObjectFile(const std::filesystem::path& fileName) {
    return ContentReader::LoadObjectFile(Resolve(fileName));
}

SerializableGuid AssetReader::ReadGuid(const Json& object, std::string_view field) {
    const Json* value = Member(object, field);
    // An absent identity gives Empty, and no problem is added here.
    if (value == nullptr) return SerializableGuid::Empty;
    if (!value->is_object()) { AddProblem(Where(field) + " is not an identity"); return SerializableGuid::Empty; }
    SerializableGuid id;
    uint32_t* parts[] = {&id.Part1, &id.Part2, &id.Part3, &id.Part4};
    for (int i = 0; i < 4; ++i) {
        const std::string name = "Part" + std::to_string(i + 1);
        auto part = value->find(name);
        // A missing part is allowed and keeps the value a new SerializableGuid gives it.
        if (part == value->end()) continue;
        // Checked at 64 bits before narrowing: 4294967296 would otherwise become 0. Negative and
        // fractional numbers are refused too, and one bad part discards the whole identity.
        if (!part->is_number_unsigned() || part->get<uint64_t>() > UINT32_MAX) {
            AddProblem(Where(field) + "." + name + " is not a 32-bit unsigned number");
            return SerializableGuid::Empty;
        }
        *parts[i] = static_cast<uint32_t>(part->get<uint64_t>());
    }
    return id;
}

}  // namespace kuvo
