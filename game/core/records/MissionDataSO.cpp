/*
 * Looks up authored mission types, quests and requests by the first match in list order, and
 * supplies the fallback answers for a quest's collection subtype. Each quest kind overrides the
 * getter of its own subtype, so a call that lands in a fallback asked for a subtype the quest
 * doesn't have. Lookups hand out pointers into the catalogue, which keeps ownership.
 */
#include "game/core/records/MissionDataSO.h"

#include "engine/core/Debug.h"

namespace kuvo {

using engine::Debug;

// For example, a CurrencyQuestDataSO asked for its login type ends up here and gets None, so a
// wrong call still yields a usable value.
CollectionLoginType QuestDataSO::GetCollectionLoginType() const {
    Debug::LogError("Can't call CollectionLoginType here!");
    return CollectionLoginType::None;
}
CollectionLevelType QuestDataSO::GetCollectionLevelType() const {
    Debug::LogError("Can't call CollectionLevelType here!");
    return CollectionLevelType::None;
}
CurrencyItemType QuestDataSO::GetCollectionCurrencyType() const {
    Debug::LogError("Can't call CurrencyItemType here!");
    return CurrencyItemType::None;
}
BoosterItemType QuestDataSO::GetCollectionBoosterType() const {
    Debug::LogError("Can't call BoosterItemType here!");
    return BoosterItemType::None;
}
ChestItemType QuestDataSO::GetCollectionChestType() const {
    Debug::LogError("Can't call ChestItemType here!");
    return ChestItemType::None;
}
GroupCharacterType QuestDataSO::GetCollectionGroupCharacterType() const {
    Debug::LogError("Can't call GroupCharacterType here!");
    return GroupCharacterType::None;
}
BossType QuestDataSO::GetCollectionBossType() const {
    Debug::LogError("Can't call BossType here!");
    return BossType::None;
}
EnemyType QuestDataSO::GetCollectionEnemyType() const {
    Debug::LogError("Can't call EnemyType here!");
    return EnemyType::None;
}

const RequestData* QuestDataSO::GetRequestDataSO(int32_t idRequest) const {
    // Iterates by reference because the address of the element is returned; growing LstRequest can
    // invalidate it.
    for (const RequestData& request : LstRequest)
        if (request.RequestID == idRequest) return &request;
    Debug::LogErrorFormat("Can't find {0} at QuestID {1} and RequestID {2}", "RequestData", QuestID, idRequest);
    return nullptr;
}

const QuestDataSO* MissionTypeDataSO::GetQuestSO(int32_t id) const {
    for (const auto& quest : LstQuest)
        if (quest->QuestID == id) return quest.get();
    Debug::LogErrorFormat("Can't find {0} with id: {1}", "QuestDataSO", id);
    return nullptr;
}

const MissionTypeDataSO* MissionDataSO::GetMissionTypeSO(kuvo::MissionType type) const {
    for (const MissionTypeDataSO& entry : LstMission)
        if (entry.MissionType == type) return &entry;
    // A miss is silent here, unlike the two lookups above, so callers must test for null.
    return nullptr;
}

}  // namespace kuvo
