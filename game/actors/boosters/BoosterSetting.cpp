/*
 * Turns the booster document into the list of settings the game may offer, and collects a sentence
 * for each problem on the way. LoadFrom drives it: the reader loads the document, Read builds one
 * object per entry, and Sift then drops flawed or repeated assets and names the kinds that have
 * none. Parsing and judging are separate steps, so a value can be read without complaint and still
 * cost its asset the place in the list. CheckContent takes the same path and keeps only the
 * sentences.
 */
#include "game/actors/boosters/BoosterSetting.h"

#include "engine/core/Debug.h"
#include "game/core/db/DBController.h"
#include "game/core/pool/PoolSetting.h"
#include "game/core/records/ItemDataSO.h"

#include <cmath>
#include <fmt/format.h>
#include <utility>

namespace kuvo::BoosterSystem {

// Looks the item up afresh on each call and keeps nothing. The result is null when there is no
// catalogue, when it has no booster section, or when FindBooster finds nothing for this kind, so
// callers need a fallback, such as the setting's own icon.
const ItemDataSO* GeneralBoosterSetting::GetItemDataSO() const {
    const InventoryDataSO* catalogue = DBController::InvenDataSO();
    if (catalogue == nullptr) return nullptr;
    const ItemsInventoryDataSO* boosters = catalogue->GetInventoryDataSO(InventoryType::BoosterItem);
    return boosters != nullptr ? boosters->FindBooster(boosterType) : nullptr;
}

namespace {

// A missing field and an explicit null both give a null pool without a complaint here;
// CheckSetting decides later whether this kind can do without it.
std::shared_ptr<PoolSetting> ReadPool(const Json& entry, std::string_view field, AssetReader& reader) {
    const auto found = entry.find(field);
    if (found == entry.end() || found->is_null()) return nullptr;
    std::shared_ptr<PoolSetting> pool;
    reader.Within(field, [&] { pool = PoolSetting::Read(*found, reader); });
    return pool;
}

std::shared_ptr<BoosterSetting> ReadSetting(const Json& entry, AssetReader& reader) {
    auto s = std::make_shared<GeneralBoosterSetting>();
    s->Id = reader.ReadGuid(entry, "Id");
    // The kind is the one field an entry cannot do without: when it can't be taken, the null
    // result makes Read skip the whole entry. The fields below pass the member's initial value
    // along, so their defaults stay in the class.
    if (!reader.TakeEnum(entry, "boosterType", s->boosterType)) return nullptr;
    s->boosterTriggerType = reader.ReadEnum(entry, "boosterTriggerType", s->boosterTriggerType);
    s->boosterState = reader.ReadEnum(entry, "boosterState", s->boosterState);
    s->IsCameraShake = reader.ReadBool(entry, "IsCameraShake", s->IsCameraShake);
    s->Amount = reader.ReadFloat(entry, "Amount", s->Amount);
    s->Rate = reader.ReadFloat(entry, "Rate", s->Rate);
    s->Time = reader.ReadFloat(entry, "Time", s->Time);
    s->Range = reader.ReadFloat(entry, "Range", s->Range);
    s->Price = reader.ReadInt(entry, "Price", s->Price);
    s->sprite = reader.ReadString(entry, "sprite");
    s->icon = reader.ReadString(entry, "icon");
    s->Prefab = ReadPool(entry, "Prefab", reader);
    s->Effect = ReadPool(entry, "Effect", reader);
    s->audioClip = reader.ReadEnum(entry, "audioClip", s->audioClip);
    return s;
}

// What keeps one asset from being offered, as sentences.
std::vector<std::string> CheckSetting(const BoosterSetting& s) {
    // Gathers all problems of the asset instead of stopping at the first. Each number gives at
    // most one sentence: a Time of -1 is reported as negative, while NaN is caught by the finite
    // test, which has to come first because NaN < 0 is false.
    std::vector<std::string> out;
    const std::string_view kind = EnumName(s.boosterType);
    if (s.boosterType == BoosterItemType::None || s.boosterType == BoosterItemType::AnyBooster)
        out.push_back(fmt::format("a booster asset names the kind {}, which is no booster", kind));
    // NaN and infinity fail too: a countdown or a fill that never ends would hold the panel for good.
    for (const auto& [name, value] : {std::pair{"Time", s.Time}, std::pair{"Rate", s.Rate}, std::pair{"Range", s.Range}})
        if (!std::isfinite(value)) out.push_back(fmt::format("the booster {} has a {} that is no finite number", kind, name));
        else if (value < 0.0f) out.push_back(fmt::format("the booster {} has a negative {} {}", kind, name, value));
    if (s.Effect == nullptr || s.Effect->prefab.empty())
        out.push_back(fmt::format("the booster {} has no Effect template", kind));
    // Only this kind needs a projectile, so a null Prefab is accepted for the others.
    if (s.boosterType == BoosterItemType::Banamerang && (s.Prefab == nullptr || s.Prefab->prefab.empty()))
        out.push_back("the booster Banamerang has no projectile Prefab");
    return out;
}

}  // namespace

BoosterSettingsCatalogue BoosterSettingsCatalogue::Read(const Json& document, AssetReader& reader) {
    BoosterSettingsCatalogue catalogue;
    reader.ForEachObject(document, "ListBoosterSettings", [&](const Json& entry) {
        if (auto setting = ReadSetting(entry, reader)) catalogue.ListBoosterSettings.push_back(std::move(setting));
    });
    return catalogue;
}

// Takes the catalogue by value because it moves the fit assets out of it. Order is preserved,
// which matters because the list is also the display order.
BoosterSettingsCatalogue BoosterSettingsCatalogue::Sift(BoosterSettingsCatalogue read, std::vector<std::string>& found) {
    BoosterSettingsCatalogue kept;
    for (auto& setting : read.ListBoosterSettings) {
        std::vector<std::string> own = CheckSetting(*setting);
        bool twice = false;
        // Compares with the kept assets only. If the first Mushize asset has a Time of -1 and is
        // dropped, a sound second one is kept and not called a duplicate; of two sound ones the
        // first wins.
        for (const auto& k : kept.ListBoosterSettings) twice |= k->boosterType == setting->boosterType;
        if (twice) own.push_back(fmt::format("the booster {} has a second asset", EnumName(setting->boosterType)));
        found.insert(found.end(), own.begin(), own.end());
        if (own.empty()) kept.ListBoosterSettings.push_back(std::move(setting));
    }
    // Relies on the kinds from Speeberry to Wooway having consecutive values; a kind added outside
    // that range would not be checked here.
    for (int t = static_cast<int>(BoosterItemType::Speeberry); t <= static_cast<int>(BoosterItemType::Wooway); ++t) {
        const auto type = static_cast<BoosterItemType>(t);
        bool present = false;
        // Kept assets were moved out and left null pointers behind, hence the null test and the
        // second loop over `kept`. A rejected asset is still in `read`, so its kind counts as
        // present and isn't also reported as missing.
        for (const auto& s : read.ListBoosterSettings) present |= s != nullptr && s->boosterType == type;
        for (const auto& s : kept.ListBoosterSettings) present |= s->boosterType == type;
        if (!present) found.push_back(fmt::format("the booster {} has no settings asset", EnumName(type)));
    }
    return kept;
}

BoosterSettingsCatalogue BoosterSettingsCatalogue::LoadFrom(const std::filesystem::path& contentDir,
                                                            std::vector<std::string>* problems) {
    std::vector<std::string> found;
    AssetReader reader{std::string(FILE_NAME)};
    BoosterSettingsCatalogue read;
    // Without a document `read` stays empty, and Sift then reports every kind in its range as
    // missing, after the reader's own problems.
    if (const auto document = reader.LoadObjectFile(contentDir / FILE_NAME)) read = Read(*document, reader);
    found.insert(found.end(), reader.GetProblems().begin(), reader.GetProblems().end());

    BoosterSettingsCatalogue kept = Sift(std::move(read), found);
    for (const std::string& problem : found)
        engine::Debug::LogErrorFormat("Error: {}: {}", FILE_NAME, problem);
    // Appends, so sentences the caller already holds are preserved.
    if (problems != nullptr) problems->insert(problems->end(), found.begin(), found.end());
    return kept;
}

std::vector<std::string> BoosterSettingsCatalogue::CheckContent(const std::filesystem::path& contentDir) {
    std::vector<std::string> problems;
    LoadFrom(contentDir, &problems);
    return problems;
}

}  // namespace kuvo::BoosterSystem
