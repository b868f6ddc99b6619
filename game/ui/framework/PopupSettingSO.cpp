/*
 * Turns the popup animation document into a catalogue of shared settings and answers lookups by
 * popup kind from it. Read takes the entries first, then the default name and the kind table,
 * since both of those look names up among the entries already stored. Problems collect on the
 * reader instead of ending the parse, so the usable parts of a faulty file are kept. Load stores
 * the result in the static catalogue that For consults, while the content check runs the same Read
 * and keeps only the problems.
 */
#include "game/ui/framework/PopupSettingSO.h"

#include "engine/core/Debug.h"
#include "game/core/content/ContentValidator.h"
#include "game/ui/theme/Theme.h"

#include <fmt/format.h>

#include <cmath>

namespace kuvo {
namespace {

constexpr float MAX_OFFSET = 100000.0f;  // canvas units; far past any screen

bool loaded = false;  // the content folder's file was read (or tried)

// Reports members outside the known list. Without this a misspelt optional member, say
// "AnimDuraton", would go unnoticed and its default would quietly apply.
void ExpectOnly(AssetReader& reader, const Json& object, std::initializer_list<std::string_view> known) {
    for (auto it = object.begin(); it != object.end(); ++it) {
        bool isKnown = false;
        for (std::string_view name : known) isKnown = isKnown || it.key() == name;
        if (!isKnown) reader.AddProblemAt(engine::Debug::Excerpt(it.key()), "is not a member of a popup setting");
    }
}

// A value out of range is replaced by the fallback, not clamped: an AnimDuration of 7 against [0,
// 5] is reported and becomes the theme's time, not 5. The bounds themselves are allowed.
float ReadNumber(AssetReader& reader, const Json& object, std::string_view field, float fallback, float low,
                 float high) {
    const float value = reader.ReadFloat(object, field, fallback);
    if (std::isfinite(value) && value >= low && value <= high) return value;
    reader.AddProblemAt(field, fmt::format("is {} but must be in [{}, {}]", value, low, high));
    return fallback;
}

// Null means the entry has no usable name and must be dropped, since nothing could refer to it. A
// bad number costs only that member, and the rest of the entry stands.
std::shared_ptr<const PopupSettingSO> ReadEntry(AssetReader& reader, const Json& entry) {
    ExpectOnly(reader, entry, {"Name", "ShowPopupType", "HidePopupType", "AnimDuration", "OffsetX", "OffsetY"});
    auto setting = std::make_shared<PopupSettingSO>();
    if (!reader.TakeString(entry, "Name", setting->Name, AssetReader::Need::Required) || setting->Name.empty()) {
        if (setting->Name.empty()) reader.AddProblemAt("Name", "is empty");
        return nullptr;
    }
    setting->ShowPopupType = reader.ReadEnum(entry, "ShowPopupType", setting->ShowPopupType);
    setting->HidePopupType = reader.ReadEnum(entry, "HidePopupType", setting->HidePopupType);
    // The fallback is the theme's time, not the struct's own 0.25, which applies only to a setting
    // built without a document.
    setting->AnimDuration =
        ReadNumber(reader, entry, "AnimDuration", Theme::Get().Animation.PopupShow, 0.0f, PopupSettingSO::MAX_DURATION);
    setting->OffsetX = ReadNumber(reader, entry, "OffsetX", setting->OffsetX, -MAX_OFFSET, MAX_OFFSET);
    setting->OffsetY = ReadNumber(reader, entry, "OffsetY", setting->OffsetY, -MAX_OFFSET, MAX_OFFSET);
    return setting;
}

std::shared_ptr<const PopupSettingSO> FindEntry(const PopupSettings::Catalogue& catalogue, std::string_view name) {
    for (const auto& entry : catalogue.Entries)
        if (entry->Name == name) return entry;
    return nullptr;
}

// The table is optional: without it every kind uses the default. A row that fails is reported and
// left out of ByKind, so that kind gets the default too. Several kinds may point at the same
// shared entry.
void ReadKinds(AssetReader& reader, const Json& document, PopupSettings::Catalogue& catalogue) {
    auto popups = document.find("Popups");
    if (popups == document.end()) return;
    if (!popups->is_object()) {
        reader.AddProblemAt("Popups", "is not an object");
        return;
    }
    reader.Within("Popups", [&] {
        for (auto it = popups->begin(); it != popups->end(); ++it) {
            const std::optional<PopupType> kind = EnumParse<PopupType>(it.key());
            if (!kind || *kind == PopupType::None) {
                reader.AddProblemAt(engine::Debug::Excerpt(it.key()), "names no popup kind");
                continue;
            }
            std::string name;
            if (!reader.TakeString(*popups, it.key(), name, AssetReader::Need::Required)) continue;
            if (auto entry = FindEntry(catalogue, name)) {
                catalogue.ByKind[*kind] = entry;
            } else {
                reader.AddProblemAt(it.key(), "names no popup setting: " + engine::Debug::Excerpt(name));
            }
        }
    });
}

}  // namespace

PopupSettings::Catalogue PopupSettings::Read(const Json& document, AssetReader& reader) {
    Catalogue catalogue;
    if (!document.is_object()) {
        reader.AddProblem("the popup settings are not a JSON object");
    } else {
        ExpectOnly(reader, document, {"PopupSettings", "Default", "Popups"});
        reader.ForEachObject(document, "PopupSettings", [&](const Json& entry) {
            std::shared_ptr<const PopupSettingSO> setting = ReadEntry(reader, entry);
            if (setting == nullptr) return;
            // The first entry of a name wins. A second one could never be reached, because
            // FindEntry stops at the first match.
            if (FindEntry(catalogue, setting->Name) != nullptr) {
                reader.AddProblemAt("Name", "repeats an earlier setting: " + engine::Debug::Excerpt(setting->Name));
                return;
            }
            catalogue.Entries.push_back(std::move(setting));
        });
        std::string defaultName;
        if (reader.TakeString(document, "Default", defaultName, AssetReader::Need::Required)) {
            catalogue.Default = FindEntry(catalogue, defaultName);
            if (catalogue.Default == nullptr)
                reader.AddProblemAt("Default", "names no popup setting: " + engine::Debug::Excerpt(defaultName));
        }
        ReadKinds(reader, document, catalogue);
    }
    // Covers each way the default can be lost: a document that isn't an object, no "Default"
    // member, or a name that matches no entry. For hands this pointer out unchecked, so it must
    // not stay null.
    if (catalogue.Default == nullptr) catalogue.Default = std::make_shared<const PopupSettingSO>();
    return catalogue;
}

PopupSettings::Catalogue& PopupSettings::Loaded() {
    static Catalogue catalogue;
    return catalogue;
}

bool PopupSettings::Load(const std::filesystem::path& contentDir) {
    AssetReader reader(FILE_NAME);
    const std::optional<Json> document = reader.LoadObjectFile(std::filesystem::absolute(contentDir / FILE_NAME));
    // A file that couldn't be loaded goes through Read as an empty value, which takes the branch
    // for non-objects and still yields a catalogue with the built-in default.
    Loaded() = document ? Read(*document, reader) : Read(Json(), reader);
    // Set after a failed read as well, otherwise For would read the file and log its problems
    // again at each lookup. Another try needs Load or Reset.
    loaded = true;
    if (!reader.HasProblems()) return true;
    reader.LogProblems();
    engine::Debug::LogError("Error: the popup settings have problems; the built-in animation stands in for them");
    return false;
}

// Both steps belong together: an empty catalogue has a null Default, and only the cleared flag
// makes For load again before using it. Settings handed out earlier stay alive through their
// shared pointers.
void PopupSettings::Reset() {
    Loaded() = Catalogue();
    loaded = false;
}

std::shared_ptr<const PopupSettingSO> PopupSettings::For(PopupType type) {
    if (!loaded) Load(AssetReader::ContentDirectory());
    const Catalogue& catalogue = Loaded();
    auto found = catalogue.ByKind.find(type);
    return found != catalogue.ByKind.end() ? found->second : catalogue.Default;
}

// Reads into a temporary catalogue, so the check leaves the settings in use untouched.
std::vector<std::string> CheckPopupSettings(const std::filesystem::path& contentDir) {
    AssetReader reader(PopupSettings::FILE_NAME);
    const std::optional<Json> document =
        reader.LoadObjectFile(std::filesystem::absolute(contentDir / PopupSettings::FILE_NAME));
    if (document) PopupSettings::Read(*document, reader);
    return reader.GetProblems();
}

void AddPopupSettingsChecks(ContentValidator& validator) { validator.AddCheck("popup_settings", CheckPopupSettings); }

}  // namespace kuvo
