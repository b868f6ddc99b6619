#pragma once
// The character catalogue: every playable character, enemy and boss, and the player's growth
// table. Lookups are pure reads in authored order; a miss gives null and logs nothing.
#include "game/core/settings/CharacterSetting.h"

#include <optional>
#include <vector>

namespace kuvo {

// One step of the player's growth table.
struct LevelUpSetting {
    int Level = 0;           // the player level this step leads to
    float Size = 0.0f;       // the character's size at that level; keys the camera lookup
    int Point = 0;           // authored only
    int Target = 0;          // growth points needed to complete this step
    float CameraFOV = 0.0f;  // camera field of view for this step, degrees
};

class GameCharacterSetting {
public:
    std::vector<std::unique_ptr<CharacterSetting>> ListPlayerSetting;
    std::vector<std::unique_ptr<CharacterSetting>> ListEnemySetting;
    std::vector<std::unique_ptr<CharacterSetting>> ListBossSetting;
    std::vector<LevelUpSetting> levelUpSettings;

    const CharacterSetting* GetPlayerSetting(CharacterItemType characterItemType) const;
    const CharacterSetting* GetEnemySetting(EnemyType enemyType) const;
    const ISetting* GetEnemySettingByLevel(EnemyType enemyType, int level) const;
    const ISetting* GetEnemySettingBySize(EnemyType enemyType, float size) const;
    // None and RadishTurtle both search RadishTurtle.
    const CharacterSetting* GetBossSetting(BossType bossType) const;
    // Only None is searched as RadishTurtle.
    const ISetting* GetBossSettingByLevel(BossType bossType, int level) const;
    const ISetting* GetBossSettingBySize(BossType bossType, float size) const;
    // The step whose Level is one above `level` (the step that leads to the next level), or null.
    const LevelUpSetting* GetLevelUpSetting(int level) const;
    // Field of view for a character size: the size rounded to a whole number (halves to even), then
    // the step of the largest Size not above it; below every step, the first authored step's view.
    // 0 with an error logged when the table is empty.
    float GetLevelUpCameraSetting(float charSize) const;
    // Size of the enemy's per-level entry at position level - 1; 1 when that slot is empty.
    // Out of range or an unknown enemy: 1, with an error logged.
    float GetLevelSize(EnemyType enemyType, int level) const;

    // Reads the "characters" catalogue document. Problems are left in `reader`.
    static GameCharacterSetting Read(const Json& document, AssetReader& reader);
};

}  // namespace kuvo
