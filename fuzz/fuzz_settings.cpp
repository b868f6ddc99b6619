// The settings catalogues read at start-up: the input replaces one file of a copy of the
// shipped content folder. Its first byte picks the file: '0' game_settings.json,
// '1' characters.json, '2' rewards.json, '3' environment.json, '4' pools.json (other bytes by
// value). Loading, validating and every lookup the game makes must answer without crashing
// or throwing, whatever the file holds.
#include "engine/core/Debug.h"
#include "game/core/content/ContentValidator.h"
#include "game/core/pool/PoolSetting.h"
#include "game/core/settings/GameSettings.h"
#include "game/core/settings/SettingsChecks.h"
#include "fuzz/driver/FuzzSupport.h"

#include <unistd.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <map>
#include <sstream>
#include <string>
#include <string_view>

namespace fs = std::filesystem;
using namespace kuvo;

namespace {

// The first byte of the input picks one of these names, and the rest replaces that file in a
// shared copy of the content folder. All loading happens inside the WithFile callback: the game
// settings with their lookups, then the pools, then the content validator. Each stage runs
// whichever file was replaced, and results are dropped, since a run passes by coming back. The
// selector digits follow the order of this array, so reordering it changes what saved inputs mean.
constexpr std::array<std::string_view, 5> FILES{"game_settings.json", "characters.json", "rewards.json",
                                                "environment.json", "pools.json"};

// Built on first use and kept for the process, so later inputs only swap one file.
fuzz_support::ContentCopy& GetContent() {
    static fuzz_support::ContentCopy content("fuzz_settings");
    return content;
}

// Asks with values the game may never produce, because the lookups take plain numbers and casts
// that nothing has checked.
void ExerciseLookups(const GameSettings& settings) {
    for (int raw = -1; raw <= 16; ++raw) {
        (void)settings.GetCharacterSetting(static_cast<CharacterItemType>(raw));
        (void)settings.GetEnemySetting(static_cast<EnemyType>(raw));
        (void)settings.GetBossSetting(static_cast<BossType>(raw));
    }
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // The two int limits catch arithmetic on the level: adding one to the largest or taking one
    // from the smallest would overflow.
    for (int level : {-1, 0, 1, 2, 5, 10, 40, 1000, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
        (void)settings.GetLevelUpSetting(level);
        for (int raw = 0; raw <= 12; ++raw) {
            (void)settings.GetLevelSize(static_cast<EnemyType>(raw), level);
            (void)settings.GetEnemySettingByLevel(static_cast<EnemyType>(raw), level);
            (void)settings.GetBossSettingByLevel(static_cast<BossType>(raw), level);
        }
        // The callback ignores its slot; only the search that leads to it is exercised.
        settings.CheckUnlockSlot(level, [](int) {});
        (void)settings.GetLevelStar(30.0f, level);
        (void)settings.gameEnvSettings.IsTutorialLevel(level);
        (void)settings.gameEnvSettings.GetTutorialLevel(level);
    }
    // Every ordered comparison with NaN is false, so a search by size range may match no entry and
    // still has to answer. The infinities and 1e30 lie beyond any ordinary range.
    for (float size : {-1.0f, 0.0f, 0.5f, 1.0f, 2.5f, 3.5f, 100.0f, 1e30f, nan, inf, -inf}) {
        (void)settings.GetLevelUpCameraSetting(size);
        (void)settings.GetLevelStar(size, 60);
        (void)settings.GetLevelStar(size, 0);
        for (int raw = 0; raw <= 12; ++raw) {
            (void)settings.GetEnemySettingBySize(static_cast<EnemyType>(raw), size);
            (void)settings.GetBossSettingBySize(static_cast<BossType>(raw), size);
        }
    }
    (void)settings.gameEnvSettings.GetMaxTutorialLevel();
    for (int kind = 0; kind <= 8; ++kind) {
        // The item is text whose meaning depends on the reward kind, so all 9 kinds meet all 7
        // items, 63 rewards in total, including pairs that don't belong together.
        for (std::string_view item : {"", "None", "Coin", "Gem", "1", "-7", "Vorla"}) {
            MapReward reward;
            reward.rewardType = static_cast<RewardType>(kind);
            reward.itemType = std::string(item);
            reward.Amount = 1;
            (void)settings.GetRewardSetting(reward);
        }
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const uint8_t selector = data[0];
    // The digit case is needed because wrapping alone would misplace it: '0' is 48, and 48 % 5 = 3
    // would pick environment.json. Other bytes do wrap, so 'a' (97) gives 2, rewards.json.
    const size_t index = selector >= '0' && selector <= '4' ? selector - '0' : selector % FILES.size();
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    GetContent().WithFile(FILES[index], text, [](const fs::path& folder) {
        std::vector<std::string> problems;
        // Settings that fail to load skip only the lookups; the pools and the validator below
        // still read the folder.
        if (const std::optional<GameSettings> settings = GameSettings::LoadFrom(folder, &problems)) {
            ExerciseLookups(*settings);
        }
        const PoolCatalogue pools = PoolCatalogue::Load(folder);
        for (std::string_view name : {"", "Tile", "Enemy", "nothing such"}) (void)pools.Find(name);

        // A new validator for each input keeps checks from piling up between runs. Its findings
        // are ignored, since a damaged file is expected to have problems.
        ContentValidator validator;
        AddSettingsChecks(validator);
        (void)validator.Run(folder);
    });
    return 0;
}
