#pragma once
// The top settings asset: the map art, character, reward and environment catalogues, with one-line
// lookups that forward to them. Loaded once at start-up from content/game_settings.json,
// which names the file of each catalogue; read-only afterwards.
#include "game/core/settings/GameCharacterSetting.h"
#include "game/core/settings/GameEnvSettings.h"
#include "game/core/settings/GameRewardSetting.h"

#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace kuvo {

class MapAssetSetting;

class GameSettings {
public:
    static constexpr std::string_view FILE_NAME = "game_settings.json";

    std::shared_ptr<MapAssetSetting> mapAssetSetting;   // the map art catalogue
    GameCharacterSetting characterSetting;
    GameRewardSetting gameRewardSetting;
    GameEnvSettings gameEnvSettings;

    // Reads every catalogue from the content folder. Nothing when a file is missing, is not JSON or
    // has a wrong member; each problem is logged as an error and also returned in `problems`.
    static std::optional<GameSettings> Load(std::vector<std::string>* problems = nullptr);
    // The same from an explicit folder (tests, the validator).
    static std::optional<GameSettings> LoadFrom(const std::filesystem::path& contentDir,
                                                std::vector<std::string>* problems = nullptr);

    const std::vector<std::unique_ptr<CharacterSetting>>& ListPlayerSetting() const { return characterSetting.ListPlayerSetting; }
    const CharacterSetting* GetCharacterSetting(CharacterItemType type) const { return characterSetting.GetPlayerSetting(type); }
    const LevelUpSetting* GetLevelUpSetting(int level) const { return characterSetting.GetLevelUpSetting(level); }
    const std::vector<LevelUpSetting>& GetLevelUpSettings() const { return characterSetting.levelUpSettings; }
    float GetLevelUpCameraSetting(float charSize) const { return characterSetting.GetLevelUpCameraSetting(charSize); }
    float GetLevelSize(EnemyType type, int level) const { return characterSetting.GetLevelSize(type, level); }
    // `mapTime` is the Time (whole seconds) of the map being played.
    int GetLevelStar(float gametime, int mapTime) const { return gameEnvSettings.GetLevelStar(gametime, static_cast<float>(mapTime)); }
    void CheckUnlockSlot(int levelID, const std::function<void(int)>& unlockBoosterSlot) const {
        gameEnvSettings.CheckUnlockSlot(levelID, unlockBoosterSlot);
    }
    const CharacterSetting* GetEnemySetting(EnemyType type) const { return characterSetting.GetEnemySetting(type); }
    const ISetting* GetEnemySettingByLevel(EnemyType type, int level) const { return characterSetting.GetEnemySettingByLevel(type, level); }
    const ISetting* GetEnemySettingBySize(EnemyType type, float size) const { return characterSetting.GetEnemySettingBySize(type, size); }
    const CharacterSetting* GetBossSetting(BossType type) const { return characterSetting.GetBossSetting(type); }
    const ISetting* GetBossSettingByLevel(BossType type, int level) const { return characterSetting.GetBossSettingByLevel(type, level); }
    const ISetting* GetBossSettingBySize(BossType type, float size) const { return characterSetting.GetBossSettingBySize(type, size); }
    const IRewardSetting* GetRewardSetting(const MapReward& reward) const { return gameRewardSetting.GetRewardSetting(reward); }
    const ItemDataSO* GetItemDataSO(const MapReward& reward) const { return GameRewardSetting::GetItemDataSO(reward); }

    // The settings the running game uses; set by whoever loads them at start-up. Null before.
    static const GameSettings* Current() { return current; }
    static void SetCurrent(const GameSettings* settings) { current = settings; }

private:
    static inline const GameSettings* current = nullptr;
};

}  // namespace kuvo
