/*
 * Loads the top settings file, then each catalogue file it names, and hands back the whole set or
 * nothing. Every helper appends its problems to one shared list and returns whether its catalogue
 * was read without any. The load gathers these results, puts the top file's own problems first,
 * logs the list and copies it to the caller.
 */
#include "game/core/settings/GameSettings.h"

#include "game/core/settings/MapAssetSetting.h"

#include "engine/core/Debug.h"

#include <fstream>
#include <sstream>

namespace kuvo {

namespace {

// Reads one catalogue file named by a member of the top asset; false when it can't be read.
template <typename Catalogue>
bool ReadCatalogue(const std::filesystem::path& dir, const Json& top, AssetReader& topReader,
                   std::string_view field, Catalogue& out, std::vector<std::string>& problems) {
    const std::string fileName = topReader.ReadString(top, field);
    if (fileName.empty()) {
        problems.push_back(std::string(GameSettings::FILE_NAME) + ": names no file for " + std::string(field));
        return false;
    }
    // Each catalogue gets its own reader, so its problems are kept apart from those of the top
    // asset.
    AssetReader reader(fileName);
    std::optional<Json> document = reader.LoadFile(dir / fileName);
    if (document && !document->is_object()) reader.AddProblem("is not a JSON object");
    if (document && document->is_object()) out = Catalogue::Read(*document, reader);
    problems.insert(problems.end(), reader.GetProblems().begin(), reader.GetProblems().end());
    // One problem is enough for false, even though `out` may already be filled; LoadFrom then
    // discards the whole settings object.
    return !reader.HasProblems();
}

// The map art catalogue has its own reader; the top asset only names its file.
bool ReadMapAssets(const std::filesystem::path& dir, const Json& top, AssetReader& topReader,
                   std::shared_ptr<MapAssetSetting>& out, std::vector<std::string>& problems) {
    const std::string fileName = topReader.ReadString(top, "mapAssetSetting");
    if (fileName.empty()) {
        problems.push_back(std::string(GameSettings::FILE_NAME) + ": names no file for mapAssetSetting");
        return false;
    }
    std::ifstream in(dir / fileName, std::ios::binary);
    if (!in) {
        problems.push_back(fileName + ": can't open " + (dir / fileName).string());
        return false;
    }
    std::ostringstream text;
    text << in.rdbuf();
    std::vector<std::string> found;
    std::optional<MapAssetSetting> parsed = MapAssetSetting::Parse(text.str(), &found);
    // Parse reports paths inside the document, so the file name is put in front here. This comes
    // before the early return, or the reason for a failed parse would be lost.
    for (const std::string& f : found) problems.push_back(fileName + ": " + f);
    if (!parsed) return false;
    out = std::make_shared<MapAssetSetting>(std::move(*parsed));
    // Runs once the catalogue is in its final place, because the index it builds holds pointers
    // into the catalogue's own TileSettings.
    out->Initialize();
    return found.empty();
}

}  // namespace

std::optional<GameSettings> GameSettings::Load(std::vector<std::string>* problems) {
    return LoadFrom(AssetReader::ContentDirectory(), problems);
}

std::optional<GameSettings> GameSettings::LoadFrom(const std::filesystem::path& contentDir, std::vector<std::string>* problems) {
    std::vector<std::string> found;
    GameSettings settings;
    // The braces matter: with parentheses this line would declare a function taking a parameter
    // called FILE_NAME.
    AssetReader topReader{std::string(FILE_NAME)};
    std::optional<Json> top = topReader.LoadFile(contentDir / FILE_NAME);
    bool ok = top.has_value() && top->is_object();
    if (top && !top->is_object()) topReader.AddProblem("is not a JSON object");
    if (ok) {
        // `&=` doesn't short-circuit as `&&` would, so a failure in the map art still lets the
        // other three catalogues be read and their problems reported in the same run.
        ok &= ReadMapAssets(contentDir, *top, topReader, settings.mapAssetSetting, found);
        ok &= ReadCatalogue(contentDir, *top, topReader, "characterSetting", settings.characterSetting, found);
        ok &= ReadCatalogue(contentDir, *top, topReader, "gameRewardSetting", settings.gameRewardSetting, found);
        ok &= ReadCatalogue(contentDir, *top, topReader, "gameEnvSettings", settings.gameEnvSettings, found);
    }
    // Has to follow the catalogue reads, since they look up file names through topReader and may
    // add to its problems.
    found.insert(found.begin(), topReader.GetProblems().begin(), topReader.GetProblems().end());
    ok &= !topReader.HasProblems();
    for (const std::string& p : found) engine::Debug::LogErrorFormat("Error: {}", p);
    // Appends, so whatever the caller's list already held is kept.
    if (problems != nullptr) problems->insert(problems->end(), found.begin(), found.end());
    if (!ok) return std::nullopt;
    return settings;
}

}  // namespace kuvo
