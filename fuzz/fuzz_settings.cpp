// The settings catalogues read at start-up: the input replaces one file of a copy of the
// shipped content folder. Its first byte picks the file: '0' game_settings.json,
// '1' characters.json, '2' rewards.json, '3' environment.json, '4' pools.json (other bytes by
// value). Loading, validating and every lookup the game makes must answer without crashing
// or throwing, whatever the file holds.
#include "engine/core/Debug.h"
#include "game/core/content/ContentValidator.h"
#include "game/core/pool/PoolSetting.h"
#include "game/core/settings/GameSettings.h"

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

constexpr std::array<std::string_view, 5> FILES{"game_settings.json", "characters.json", "rewards.json",
                                                "environment.json", "pools.json"};

struct Content {
    fs::path Folder;
    std::map<std::string, std::string, std::less<>> Originals;
};

std::string ReadAll(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

void WriteAll(const fs::path& path, std::string_view text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
}

// A private copy of the shipped catalogues, so one input's file never leaks into the next.
Content& GetContent() {
    static Content content = [] {
        engine::Debug::SetStderrLevel(engine::LogLevel::Error);
        Content c;
        c.Folder = fs::temp_directory_path() / ("fuzz_settings-" + std::to_string(::getpid()));
        fs::create_directories(c.Folder);
        for (const auto& entry : fs::directory_iterator(GAME_CONTENT_DIR)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
            std::string text = ReadAll(entry.path());
            WriteAll(c.Folder / entry.path().filename(), text);
            c.Originals.emplace(entry.path().filename().string(), std::move(text));
        }
        std::atexit([] {
            std::error_code ec;
            fs::remove_all(GetContent().Folder, ec);
        });
        return c;
    }();
    return content;
}

void ExerciseLookups(const GameSettings& settings) {
    for (int raw = -1; raw <= 16; ++raw) {
        (void)settings.GetCharacterSetting(static_cast<CharacterItemType>(raw));
        (void)settings.GetEnemySetting(static_cast<EnemyType>(raw));
        (void)settings.GetBossSetting(static_cast<BossType>(raw));
    }
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    for (int level : {-1, 0, 1, 2, 5, 10, 40, 1000, std::numeric_limits<int>::max(), std::numeric_limits<int>::min()}) {
        (void)settings.GetLevelUpSetting(level);
        for (int raw = 0; raw <= 12; ++raw) {
            (void)settings.GetLevelSize(static_cast<EnemyType>(raw), level);
            (void)settings.GetEnemySettingByLevel(static_cast<EnemyType>(raw), level);
            (void)settings.GetBossSettingByLevel(static_cast<BossType>(raw), level);
        }
        settings.CheckUnlockSlot(level, [](int) {});
        (void)settings.GetLevelStar(30.0f, level);
        (void)settings.gameEnvSettings.IsTutorialLevel(level);
        (void)settings.gameEnvSettings.GetTutorialLevel(level);
    }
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
    Content& content = GetContent();
    const uint8_t selector = data[0];
    const size_t index = selector >= '0' && selector <= '4' ? selector - '0' : selector % FILES.size();
    const std::string_view file = FILES[index];
    WriteAll(content.Folder / file, std::string_view(reinterpret_cast<const char*>(data + 1), size - 1));

    std::vector<std::string> problems;
    if (const std::optional<GameSettings> settings = GameSettings::LoadFrom(content.Folder, &problems)) {
        ExerciseLookups(*settings);
    }
    const PoolCatalogue pools = PoolCatalogue::Load(content.Folder);
    for (std::string_view name : {"", "Tile", "Enemy", "nothing such"}) (void)pools.Find(name);

    ContentValidator validator;
    AddSettingsChecks(validator);
    (void)validator.Run(content.Folder);

    const auto original = content.Originals.find(file);
    if (original != content.Originals.end()) WriteAll(content.Folder / file, original->second);
    else fs::remove(content.Folder / file);
    return 0;
}
