#include "game/core/content/AssetReader.h"

#include "engine/core/Application.h"
#include "engine/core/Debug.h"

#include <cmath>
#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>
#include "SourcePaths.h"

namespace kuvo {

std::filesystem::path AssetReader::ContentDirectory() {
    const std::string& configured = engine::Application::ContentPath();
    if (!configured.empty()) return configured;
    return GAME_CONTENT_DIR;
}

std::optional<Json> AssetReader::LoadFile(const std::filesystem::path& fileName) {
    const std::filesystem::path file = fileName.is_absolute() ? fileName : ContentDirectory() / fileName;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        AddProblem("can't open " + file.string());
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseText(text.str());
}

std::optional<Json> AssetReader::LoadObjectFile(const std::filesystem::path& fileName) {
    const std::filesystem::path file = fileName.is_absolute() ? fileName : ContentDirectory() / fileName;
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        AddProblemAt("file", "can't be opened at " + file.string());
        return std::nullopt;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return ParseObjectText(text.str());
}

std::optional<Json> AssetReader::ParseObjectText(std::string_view text) {
    Json parsed = Json::parse(text, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/false);
    if (parsed.is_discarded() || !parsed.is_object()) {
        AddProblemAt("file", "is not a JSON object");
        return std::nullopt;
    }
    return parsed;
}

std::optional<Json> AssetReader::ParseText(std::string_view text) {
    Json parsed = Json::parse(text, nullptr, /*allow_exceptions=*/false, /*ignore_comments=*/false);
    if (parsed.is_discarded()) {
        AddProblem("not valid JSON");
        return std::nullopt;
    }
    return parsed;
}

const Json* AssetReader::Member(const Json& object, std::string_view field) {
    if (!object.is_object()) return nullptr;
    auto found = object.find(field);
    if (found == object.end() || found->is_null()) return nullptr;
    return &*found;
}

const Json* AssetReader::Present(const Json& object, std::string_view field, Need need, bool& usable) {
    auto found = object.is_object() ? object.find(field) : object.end();
    if (!object.is_object() || found == object.end()) {
        if (need == Need::Required) AddProblemAt(field, "is missing");
        usable = need == Need::Optional;
        return nullptr;
    }
    usable = true;
    return &*found;
}

namespace {

// A whole number that fits an int; nothing for anything else (huge unsigned values included,
// which must not wrap round to negatives).
std::optional<int> WholeNumber(const Json& value) {
    if (value.is_number_unsigned()) {
        const uint64_t raw = value.get<uint64_t>();
        if (raw <= static_cast<uint64_t>(std::numeric_limits<int>::max())) return static_cast<int>(raw);
        return std::nullopt;
    }
    if (value.is_number_integer()) {
        const int64_t raw = value.get<int64_t>();
        if (raw >= std::numeric_limits<int>::min() && raw <= std::numeric_limits<int>::max()) return static_cast<int>(raw);
    }
    return std::nullopt;
}

}  // namespace

std::string AssetReader::Where(std::string_view field) const {
    std::string where;
    for (const std::string& part : path) {
        if (!where.empty() && part.front() != '[') where += '.';
        where += part;
    }
    if (!field.empty()) {
        if (!where.empty()) where += '.';
        where += field;
    }
    return where.empty() ? std::string("(root)") : where;
}

bool AssetReader::ReadBool(const Json& object, std::string_view field, bool fallback) {
    const Json* value = Member(object, field);
    if (value == nullptr) return fallback;
    if (!value->is_boolean()) { AddProblem(Where(field) + " is not true or false"); return fallback; }
    return value->get<bool>();
}

int AssetReader::ReadInt(const Json& object, std::string_view field, int fallback) {
    const Json* value = Member(object, field);
    if (value == nullptr) return fallback;
    if (const std::optional<int> whole = WholeNumber(*value)) return *whole;
    AddProblem(Where(field) + " is not a whole number in range");
    return fallback;
}

float AssetReader::ReadFloat(const Json& object, std::string_view field, float fallback) {
    const Json* value = Member(object, field);
    if (value == nullptr) return fallback;
    if (!value->is_number()) { AddProblem(Where(field) + " is not a number"); return fallback; }
    const double raw = value->get<double>();
    if (!std::isfinite(raw) || std::fabs(raw) > std::numeric_limits<float>::max()) {
        AddProblem(Where(field) + " is out of range");
        return fallback;
    }
    return static_cast<float>(raw);
}

std::string AssetReader::ReadString(const Json& object, std::string_view field, std::string fallback) {
    const Json* value = Member(object, field);
    if (value == nullptr) return fallback;
    if (!value->is_string()) { AddProblem(Where(field) + " is not text"); return fallback; }
    return value->get<std::string>();
}

SerializableGuid AssetReader::ReadGuid(const Json& object, std::string_view field) {
    const Json* value = Member(object, field);
    if (value == nullptr) return SerializableGuid::Empty;
    if (!value->is_object()) { AddProblem(Where(field) + " is not an identity"); return SerializableGuid::Empty; }
    SerializableGuid id;
    uint32_t* parts[] = {&id.Part1, &id.Part2, &id.Part3, &id.Part4};
    for (int i = 0; i < 4; ++i) {
        const std::string name = "Part" + std::to_string(i + 1);
        auto part = value->find(name);
        if (part == value->end()) continue;
        if (!part->is_number_unsigned() || part->get<uint64_t>() > UINT32_MAX) {
            AddProblem(Where(field) + "." + name + " is not a 32-bit unsigned number");
            return SerializableGuid::Empty;
        }
        *parts[i] = static_cast<uint32_t>(part->get<uint64_t>());
    }
    return id;
}

bool AssetReader::TakeInt(const Json& object, std::string_view field, int& out, Need need) {
    bool usable = false;
    const Json* value = Present(object, field, need, usable);
    if (value == nullptr) return usable;
    const std::optional<int> whole = WholeNumber(*value);
    if (!whole) {
        AddProblemAt(field, "is not a 32-bit integer");
        return false;
    }
    out = *whole;
    return true;
}

bool AssetReader::TakeFloat(const Json& object, std::string_view field, float& out, Need need) {
    bool usable = false;
    const Json* value = Present(object, field, need, usable);
    if (value == nullptr) return usable;
    if (!value->is_number()) {
        AddProblemAt(field, "is not a number");
        return false;
    }
    const double raw = value->get<double>();
    if (!std::isfinite(raw) || std::fabs(raw) > std::numeric_limits<float>::max()) {
        AddProblemAt(field, "is out of range");
        return false;
    }
    out = static_cast<float>(raw);
    return true;
}

bool AssetReader::TakeBool(const Json& object, std::string_view field, bool& out, Need need) {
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

bool AssetReader::TakeString(const Json& object, std::string_view field, std::string& out, Need need) {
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

void AssetReader::ForEachObject(const Json& object, std::string_view field,
                                const std::function<void(const Json&)>& readOne) {
    if (!object.is_object()) return;
    auto found = object.find(field);
    if (found == object.end()) return;
    if (!found->is_array()) {
        AddProblemAt(field, "is not an array");
        return;
    }
    for (size_t i = 0; i < found->size(); ++i) {
        path.push_back(std::string(field));
        path.push_back("[" + std::to_string(i) + "]");
        const Json& element = (*found)[i];
        if (element.is_object()) readOne(element);
        else AddProblemAt({}, "is not an object");
        path.pop_back();
        path.pop_back();
    }
}

void AssetReader::ForEach(const Json& object, std::string_view field, const std::function<void(const Json&)>& readOne) {
    const Json* value = Member(object, field);
    if (value == nullptr) return;
    if (!value->is_array()) { AddProblem(Where(field) + " is not a list"); return; }
    for (size_t i = 0; i < value->size(); ++i) {
        path.push_back(std::string(field));
        path.push_back("[" + std::to_string(i) + "]");
        readOne((*value)[i]);
        path.pop_back();
        path.pop_back();
    }
}

void AssetReader::Within(std::string_view name, const std::function<void()>& body) {
    path.push_back(std::string(name));
    body();
    path.pop_back();
}

void AssetReader::AddProblem(std::string_view message) {
    std::string text = assetName;
    if (!path.empty() && message.find(Where({})) != 0) text += ": " + Where({});
    text += ": ";
    text += message;
    if (logAsRecorded) engine::Debug::LogErrorFormat("Error: {}", text);
    problems.push_back(std::move(text));
}

void AssetReader::AddProblemAt(std::string_view field, std::string_view message) {
    std::string text = Where(field);
    text += ' ';
    text += message;
    AddProblem(text);
}

void AssetReader::LogProblems() const {
    for (const std::string& problem : problems) engine::Debug::LogErrorFormat("Error: {}", problem);
}

}  // namespace kuvo
