/*
 * Turns reports from the game into a ProgressKey and adds the amount to the current data store's
 * mission record. The feeders fill the key, with TryCharacterKey replacing a character by its
 * group, and the accepted reports all end in Count. A report that doesn't fit is logged and
 * dropped.
 */
#include "game/missions/MissionProgressHandler.h"

#include "engine/core/Debug.h"
#include "game/core/db/DBStore.h"

namespace kuvo {

using engine::Debug;

std::optional<GroupCharacterType> MissionProgressHandler::GroupOf(CharacterItemType character) {
    static constexpr GroupCharacterType GROUPS[12] = {
        GroupCharacterType::Vorla,   GroupCharacterType::Vorla,   GroupCharacterType::Vorla,   GroupCharacterType::Vorla,
        GroupCharacterType::Grindle, GroupCharacterType::Grindle, GroupCharacterType::Grindle, GroupCharacterType::Grindle,
        GroupCharacterType::Kappo,   GroupCharacterType::Kappo,   GroupCharacterType::Kappo,   GroupCharacterType::Kappo};
    const int number = static_cast<int>(character);
    // The check comes before the table lookup because values start at 1: 5 reads index 4, Grindle,
    // while 0 or 13 would read outside the array.
    if (number < 1 || number > 12) return std::nullopt;
    return GROUPS[number - 1];
}

// On failure the key is left unchanged and callers must not count it. Collected and crafted
// characters log an error, level reports only a warning.
bool MissionProgressHandler::TryCharacterKey(CharacterItemType character, ProgressKey& key, bool asError) {
    const std::optional<GroupCharacterType> group = GroupOf(character);
    if (!group) {
        if (asError) Debug::LogError("Quest progress not handle this case objectType");
        else Debug::LogWarning("Quest progress not handle this case objectType");
        return false;
    }
    key.CharacterType = *group;
    return true;
}

void MissionProgressHandler::AddCompletedLevel(CollectionType collectionLevel, int Amount) {
    // The argument only guards the call; the key is filled with fixed values.
    if (collectionLevel != CollectionType::Level) {
        WarnUnhandled("progress", "collectionLevel");
        return;
    }
    ProgressKey key;
    key.QuestType = QuestType::Complete;
    key.CollectionType = CollectionType::Level;
    key.LevelType = CollectionLevelType::Level;
    Count(Amount, key);
}

void MissionProgressHandler::Count(int amount, const ProgressKey& key) {
    DBStore* store = DBStore::Current();
    if (store == nullptr) {
        Debug::LogError("Can't find DBController: mission progress not counted");
        return;
    }
    store->MISSION().AddProgress(amount, key);
}

void MissionProgressHandler::WarnUnhandled(std::string_view operation, std::string_view typeName) {
    Debug::LogWarningFormat("Quest {0} not handle this case {1}", operation, typeName);
}

}  // namespace kuvo
