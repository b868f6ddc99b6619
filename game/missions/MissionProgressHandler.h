#pragma once
// The feeders through which the rest of the game reports mission progress. All static; each
// ends in MissionDB::AddProgressDB on the data store's mission record, with the key of the
// reported thing and every other subtype None. Without a data store they count nothing.
#include "game/core/types/BossType.h"
#include "game/core/types/BoosterItemType.h"
#include "game/core/types/CharacterItemType.h"
#include "game/core/types/ChestItemType.h"
#include "game/core/types/CollectionType.h"
#include "game/core/types/CurrencyItemType.h"
#include "game/core/types/EnemyType.h"
#include "game/core/types/EventItemType.h"
#include "game/core/types/GroupCharacterType.h"
#include "game/core/types/RandomItemType.h"
#include "game/core/types/ShardItemType.h"
#include "game/core/records/MissionDB.h"

#include <optional>
#include <string_view>
#include <type_traits>

namespace kuvo {

class MissionProgressHandler {
public:
    // Collected: a character (by its group), an enemy, a boss, a currency, a booster or a chest.
    template <typename T> static void AddCollected(T objectType, int Amount);
    // Used: a currency, a booster or a chest.
    template <typename T> static void AddUsed(T objectType, int Amount);
    // Crafted: a character (by its group) or a booster.
    template <typename T> static void AddCrafted(T objectType, int Amount);
    // A level won; `Amount` is the level number.
    static void AddCompletedLevel(CollectionType collectionLevel, int Amount);
    // A level won with a character; `Amount` is the level number.
    template <typename T> static void AddCompletedLevelByCharacter(CollectionType collectionLevel, T objectType, int Amount);
    // One more level won with a character of that group.
    template <typename T> static void AddCollectedLevelByCharacter(CollectionType collectionLevel, T objectType, int Amount);

    // The group of characters 1 to 12 (Vorla 1..4, Grindle 5..8, Kappo 9..12); nothing otherwise.
    static std::optional<GroupCharacterType> GroupOf(CharacterItemType character);

private:
    static void Count(int amount, const ProgressKey& key);
    static void WarnUnhandled(std::string_view operation, std::string_view typeName);
    static bool TryCharacterKey(CharacterItemType character, ProgressKey& key, bool asError);
    // Level progress kept per character family, as completion or as collection.
    template <typename T> static void AddLevelByCharacter(QuestType quest, CollectionType collectionLevel, T objectType, int Amount);
    template <typename T> static constexpr std::string_view TypeName();
    template <typename T> static bool TrySetSubtype(T objectType, ProgressKey& key, bool allowCharacter, bool allowCreatures);
};

template <typename T> constexpr std::string_view MissionProgressHandler::TypeName() {
    if constexpr (std::is_same_v<T, CharacterItemType>) return "CharacterItemType";
    else if constexpr (std::is_same_v<T, EnemyType>) return "EnemyType";
    else if constexpr (std::is_same_v<T, BossType>) return "BossType";
    else if constexpr (std::is_same_v<T, CurrencyItemType>) return "CurrencyItemType";
    else if constexpr (std::is_same_v<T, BoosterItemType>) return "BoosterItemType";
    else if constexpr (std::is_same_v<T, ChestItemType>) return "ChestItemType";
    else if constexpr (std::is_same_v<T, ShardItemType>) return "ShardItemType";
    else if constexpr (std::is_same_v<T, EventItemType>) return "EventItemType";
    else if constexpr (std::is_same_v<T, RandomItemType>) return "RandomItemType";
    else if constexpr (std::is_same_v<T, GroupCharacterType>) return "GroupCharacterType";
    else return "Unknown";
}

template <typename T>
bool MissionProgressHandler::TrySetSubtype(T objectType, ProgressKey& key, bool allowCharacter, bool allowCreatures) {
    if constexpr (std::is_same_v<T, CurrencyItemType>) {
        key.CollectionType = CollectionType::Currency;
        key.CurrencyType = objectType;
        return true;
    } else if constexpr (std::is_same_v<T, BoosterItemType>) {
        key.CollectionType = CollectionType::Booster;
        key.BoosterType = objectType;
        return true;
    } else if constexpr (std::is_same_v<T, ChestItemType>) {
        key.CollectionType = CollectionType::Chest;
        key.ChestType = objectType;
        return true;
    } else if constexpr (std::is_same_v<T, EnemyType>) {
        if (!allowCreatures) return false;
        key.CollectionType = CollectionType::Enemy;
        key.EnemyType = objectType;
        return true;
    } else if constexpr (std::is_same_v<T, BossType>) {
        if (!allowCreatures) return false;
        key.CollectionType = CollectionType::Boss;
        key.BossType = objectType;
        return true;
    } else {
        (void)objectType;
        (void)key;
        (void)allowCharacter;
        return false;
    }
}

template <typename T> void MissionProgressHandler::AddCollected(T objectType, int Amount) {
    ProgressKey key;
    key.QuestType = QuestType::Collected;
    if constexpr (std::is_same_v<T, CharacterItemType>) {
        key.CollectionType = CollectionType::Character;
        if (TryCharacterKey(objectType, key, true)) Count(Amount, key);
    } else if (TrySetSubtype(objectType, key, false, true)) {
        Count(Amount, key);
    } else {
        WarnUnhandled("AddCollected", TypeName<T>());
    }
}

template <typename T> void MissionProgressHandler::AddUsed(T objectType, int Amount) {
    ProgressKey key;
    key.QuestType = QuestType::Used;
    if (TrySetSubtype(objectType, key, false, false)) Count(Amount, key);
    else WarnUnhandled("AddUsed", TypeName<T>());
}

template <typename T> void MissionProgressHandler::AddCrafted(T objectType, int Amount) {
    ProgressKey key;
    key.QuestType = QuestType::Crafted;
    if constexpr (std::is_same_v<T, CharacterItemType>) {
        key.CollectionType = CollectionType::Character;
        if (TryCharacterKey(objectType, key, true)) Count(Amount, key);
    } else if constexpr (std::is_same_v<T, BoosterItemType>) {
        key.CollectionType = CollectionType::Booster;
        key.BoosterType = objectType;
        Count(Amount, key);
    } else {
        (void)objectType;
        (void)Amount;
        WarnUnhandled("AddCrafted", TypeName<T>());
    }
}

template <typename T>
void MissionProgressHandler::AddLevelByCharacter(QuestType quest, CollectionType collectionLevel, T objectType, int Amount) {
    ProgressKey key;
    key.QuestType = quest;
    key.CollectionType = CollectionType::LevelByCharacter;
    if constexpr (std::is_same_v<T, CharacterItemType>) {
        if (collectionLevel == CollectionType::LevelByCharacter) {
            if (TryCharacterKey(objectType, key, false)) Count(Amount, key);
            return;
        }
    }
    (void)objectType;
    (void)Amount;
    WarnUnhandled("progress", "collectionLevel");
}

template <typename T>
void MissionProgressHandler::AddCompletedLevelByCharacter(CollectionType collectionLevel, T objectType, int Amount) {
    AddLevelByCharacter(QuestType::Complete, collectionLevel, objectType, Amount);
}

template <typename T>
void MissionProgressHandler::AddCollectedLevelByCharacter(CollectionType collectionLevel, T objectType, int Amount) {
    AddLevelByCharacter(QuestType::Collected, collectionLevel, objectType, Amount);
}

}  // namespace kuvo
