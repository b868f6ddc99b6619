#pragma once
// Authored settings of one playable character, edible creature (enemy) or boss, with one
// entry per character level. Read-only once loaded; owned by GameCharacterSetting.
#include "game/core/content/AssetReader.h"
#include "game/core/settings/CharacterType.h"
#include "game/core/settings/UnlockType.h"
#include "game/core/types/BossType.h"
#include "game/core/types/CharacterItemType.h"
#include "game/core/types/EnemyType.h"
#include "game/core/types/GroupCharacterType.h"

#include <memory>
#include <string>
#include <vector>

namespace kuvo {

// One level of a character, enemy or boss.
struct ISetting {
    SerializableGuid Id;      // identity of the entry
    int Level = 0;
    float Size = 0.0f;        // body size; the shown scale is CharacterDisplayScale(Size)
    float Speed = 0.0f;       // movement speed, world units per second
    float Range = 0.0f;       // detection range of a boss
    int Point = 0;            // growth points that eating this character gives
    float WanderTime = 2.0f;  // seconds a boss wanders before idling again
    float IdleTime = 1.0f;    // seconds a boss idles

    static ISetting Read(const Json& entry, AssetReader& reader);
};

// The uniform scale a character of this size is shown at: the square root of the size with two
// decimals (halves to even) when the size is above 1, else 1.
float CharacterDisplayScale(float size);

class CharacterSetting {
public:
    virtual ~CharacterSetting() = default;

    std::string Name;
    std::string Desciption;       // spelt as the stored field
    std::string Icon;             // emoji shown on target slots, arrows and character screens
    std::string texture;
    std::string Prefab;           // template name of the scene object made for this character
    std::vector<std::unique_ptr<ISetting>> settings;   // per level; an empty authored slot stays null

    virtual CharacterType GetCharacterType() const = 0;
    virtual GroupCharacterType GetGroupCharacterType() const { return GroupCharacterType::None; }
    virtual CharacterItemType GetCharacterItemType() const { return CharacterItemType::None; }
    // The base answers Carrot, not None: a non-enemy listed among the enemies is found as a Carrot.
    virtual EnemyType GetEnemyType() const { return EnemyType::Carrot; }
    virtual BossType GetBossType() const { return BossType::None; }
    virtual bool isBoss() const { return false; }

    // The first per-level entry with that Level, or null.
    const ISetting* FindSettingByLevel(int level) const;
    // The first per-level entry whose Size equals `size` exactly, or null.
    const ISetting* FindSettingBySize(float size) const;

    // Reads the members shared by every kind.
    void ReadCommon(const Json& entry, AssetReader& reader);
    // Makes a character setting from an entry tagged "PlayerSetting", "EnemySetting" or "BossSetting".
    static std::unique_ptr<CharacterSetting> Read(const Json& entry, AssetReader& reader);
};

class PlayerSetting final : public CharacterSetting {
public:
    CharacterType characterType = CharacterType::Player;
    GroupCharacterType groupCharacterType = GroupCharacterType::None;
    CharacterItemType characterItemType = CharacterItemType::None;
    UnlockType unlockType = UnlockType::Free;
    int Price = 0;

    CharacterType GetCharacterType() const override { return characterType; }
    GroupCharacterType GetGroupCharacterType() const override { return groupCharacterType; }
    CharacterItemType GetCharacterItemType() const override { return characterItemType; }
};

class EnemySetting final : public CharacterSetting {
public:
    CharacterType characterType = CharacterType::Enemy;
    EnemyType enemyType = EnemyType::None;
    bool Boss = false;

    CharacterType GetCharacterType() const override { return characterType; }
    EnemyType GetEnemyType() const override { return enemyType; }
    bool isBoss() const override { return Boss; }
};

class BossSetting final : public CharacterSetting {
public:
    CharacterType characterType = CharacterType::Boss;
    BossType bossType = BossType::None;
    bool Boss = true;

    CharacterType GetCharacterType() const override { return characterType; }
    BossType GetBossType() const override { return bossType; }
    bool isBoss() const override { return Boss; }
};

}  // namespace kuvo
