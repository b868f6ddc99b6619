// The level list and the map look catalogue: the input replaces one file of a copy of the
// shipped content folder. Its first byte picks the file: '0' levels.json, '1' map_assets.json
// (other bytes by value). Reading, the lookups the level scenes make and the content checks
// must answer without crashing, hanging or throwing, whatever the file holds.
#include "engine/core/Debug.h"
#include "game/level/LevelContentChecks.h"
#include "game/level/LevelListValidator.h"
#include "game/core/settings/MapAssetSetting.h"
#include "game/level/MapManager.h"
#include "fuzz/driver/FuzzSupport.h"

#include <unistd.h>

#include <array>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <string_view>

namespace fs = std::filesystem;
using namespace kuvo;

namespace {

// The input's first byte becomes an index into this array, and the remaining text is used twice:
// first parsed in memory by the matching Exercise function, then put in place of the named file
// while CheckLevelContent reads the folder. The order matters, since index 0 is sent to the level
// list and index 1 to the map looks. MapManager keeps its list in static state, so it is reset
// around each use.
constexpr std::array<std::string_view, 2> FILES{MapManager::LEVEL_LIST_FILE, MapAssetSetting::FILE_NAME};

// The copy is made on first use and then shared by later inputs, which saves copying the content
// folder each time.
fuzz_support::ContentCopy& GetContent() {
    static fuzz_support::ContentCopy content("fuzz_levels");
    return content;
}

void ExerciseLevelList(std::string_view text) {
    // Clears levels left by an earlier input, so the result depends on this text alone.
    MapManager::Reset();
    if (!MapManager::LoadFromText(text, "fuzz input")) return;
    for (const IMap& map : MapManager::ListMaps()) {
        (void)MapManager::GetMap(map.Index);
        (void)MapManager::IsMapBoss(map);
        (void)MapManager::IsMapBoss(map.Index);
    }
    // These numbers are asked whether or not the list holds such levels.
    for (int level : {-1, 0, 1, 40, 41}) (void)MapManager::IsMapBoss(level);
    (void)ValidateLevelStructure(MapManager::ListMaps());
    MapManager::Reset();
}

void ExerciseMapAssets(std::string_view text) {
    std::vector<std::string> problems;
    std::optional<MapAssetSetting> assets = MapAssetSetting::Parse(text, &problems);
    if (!assets) return;
    assets->Initialize();
    // Unchecked casts give the lookups raw values, including a negative one, that no reader has
    // filtered.
    for (int raw = -1; raw <= 4; ++raw) {
        (void)assets->GetTileSetting(static_cast<TileType>(raw));
        (void)assets->GetRandomLayerSetting(static_cast<BorderTile>(raw));
        (void)assets->GetBorderObstacleSetting(static_cast<BorderTile>(raw));
        (void)assets->GetBorderTexture(static_cast<BorderTile>(raw));
        (void)assets->GetEnvLayerSetting(static_cast<BorderTile>(raw));
    }
    for (int raw = -1; raw <= 24; ++raw) (void)assets->GetObstacleSetting(static_cast<ObstacleTile>(raw));
    (void)assets->GetMapFlareShadow(std::nullopt);
    IMap map;
    for (int raw = -1; raw <= 3; ++raw) {
        map.BorderTile = static_cast<BorderTile>(raw);
        (void)assets->GetMapFlareShadow(map.BorderTile);
    }
    for (std::string_view prefab : {"", "Tile", "Decor", "nothing such"}) (void)assets->FindDecorLook(prefab);
    (void)assets->CheckComplete();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t selector = data[0];
    // A digit picks its own index; other bytes wrap, so 'a' (97) gives 97 % 2 = 1, the map looks.
    const size_t index = selector >= '0' && selector <= '1' ? selector - '0' : selector % FILES.size();
    const std::string_view file = FILES[index];
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);

    if (index == 0) ExerciseLevelList(text);
    else ExerciseMapAssets(text);

    // Runs even when the in-memory reader refused the text, because the folder checks must cope
    // with a bad file themselves.
    GetContent().WithFile(file, text, [](const fs::path& folder) { (void)CheckLevelContent(folder); });
    return 0;
}
