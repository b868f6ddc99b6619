/*
 * Checks the level list of a content folder against the assets and settings found beside it, and
 * returns the problems as text. Reading comes first, then small lookup functions are built over
 * whatever loaded, and ValidateLevelList runs the list against them. Problems gather in one vector
 * across these stages, so a broken asset file doesn't hide faults in the levels.
 */
#include "game/level/LevelContentChecks.h"

#include "game/core/content/ContentValidator.h"
#include "game/core/settings/GameSettings.h"
#include "game/level/LevelListValidator.h"
#include "game/core/settings/MapAssetSetting.h"
#include "game/level/MapFactory.h"
#include "game/level/MapManager.h"

#include <fmt/format.h>

#include <fstream>
#include <sstream>

namespace kuvo {

std::vector<std::string> CheckLevelContent(const std::filesystem::path& contentDir, const RewardItemLookup& itemLookup) {
    std::vector<std::string> problems;
    const std::filesystem::path listPath = contentDir / MapManager::LEVEL_LIST_FILE;
    std::ifstream file(listPath, std::ios::binary);
    // An unreadable list ends the check with this single problem.
    if (!file) return {fmt::format("{} can't be read", listPath.string())};
    std::ostringstream text;
    text << file.rdbuf();
    std::vector<std::string> readProblems;
    const auto maps = MapFactory::GetListMap(text.str(), &readProblems);
    for (const std::string& p : readProblems) problems.push_back(fmt::format("{}: {}", MapManager::LEVEL_LIST_FILE, p));
    // Without a parsed list there is nothing to validate, so the read problems are the whole
    // result.
    if (!maps) return problems;

    std::vector<std::string> assetProblems;
    // A file that can't be opened gives empty text, which goes to Parse like any other content.
    const auto assets = MapAssetSetting::Parse([&] {
        std::ifstream in(contentDir / MapAssetSetting::FILE_NAME, std::ios::binary);
        std::ostringstream s;
        s << in.rdbuf();
        return s.str();
    }(), &assetProblems);
    for (const std::string& p : assetProblems) problems.push_back(fmt::format("{}: {}", MapAssetSetting::FILE_NAME, p));
    if (assets)
        for (const std::string& p : assets->CheckComplete()) problems.push_back(fmt::format("{}: {}", MapAssetSetting::FILE_NAME, p));

    const auto settings = GameSettings::LoadFrom(contentDir);
    // Each lookup is set only when its source loaded. The lambdas refer to this function's locals,
    // so the catalogues must not outlive the call.
    LevelCatalogues catalogues;
    if (assets)
        catalogues.ObstacleSize = [&](ObstacleTile t) -> std::optional<float> {
            const LayerSetting* s = assets->GetObstacleSetting(t);
            return s != nullptr ? std::optional<float>(s->GetDefaultSize()) : std::nullopt;
        };
    if (settings) {
        catalogues.EnemySize = [&](EnemyType t, int level) -> std::optional<float> {
            // An unknown kind and a known kind without an entry for the level both come out as
            // nullopt.
            if (settings->GetEnemySetting(t) == nullptr) return std::nullopt;
            const ISetting* s = settings->GetEnemySettingByLevel(t, level);
            return s != nullptr ? std::optional<float>(s->Size) : std::nullopt;
        };
        catalogues.BossSize = [&](BossType t, int level) -> std::optional<float> {
            if (settings->GetBossSetting(t) == nullptr) return std::nullopt;
            const ISetting* s = settings->GetBossSettingByLevel(t, level);
            return s != nullptr ? std::optional<float>(s->Size) : std::nullopt;
        };
        catalogues.RewardExists = [&](const MapReward& r) { return settings->GetRewardSetting(r) != nullptr; };
    }
    // The caller's lookup replaces the one built on settings, and works even when the settings
    // failed to load.
    if (itemLookup) catalogues.RewardExists = [&](const MapReward& r) { return itemLookup(contentDir, r); };
    for (std::string& p : ValidateLevelList(*maps, catalogues)) problems.push_back(std::move(p));
    return problems;
}

void AddLevelChecks(ContentValidator& validator, RewardItemLookup itemLookup) {
    // The closure owns the lookup, so it stays valid for as long as the validator keeps the check.
    validator.AddCheck("levels", [lookup = std::move(itemLookup)](const std::filesystem::path& dir) {
        return CheckLevelContent(dir, lookup);
    });
}

}  // namespace kuvo
