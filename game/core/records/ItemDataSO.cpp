/*
 * Lookups over the item catalogue, from a list by inventory kind down to an item by subtype or a
 * chest reward by id. The typed finders share one linear search that asks items for their subtype
 * through a virtual getter, and the base-class getters here answer for kinds that do not override
 * them. Results are borrowed pointers into the catalogue, so they last only as long as the list
 * that holds them. Misses are logged and give null, except in the random-family search, which
 * returns an empty vector.
 */
#include "game/core/records/ItemDataSO.h"

#include "engine/core/Debug.h"

namespace kuvo {

using engine::Debug;

// ItemDataSO: a kind asked for another kind's type
CurrencyItemType ItemDataSO::GetCurrencyType() const {
    Debug::LogError("Can't call CurrencyItemType here!");
    return CurrencyItemType::None;
}
BoosterItemType ItemDataSO::GetBoosterType() const {
    Debug::LogError("Can't call BoosterItemType here!");
    return BoosterItemType::None;
}
GroupBoosterType ItemDataSO::GetGroupBoosterType() const {
    Debug::LogError("Can't call GroupBoosterType here!");
    return GroupBoosterType::None;
}
ShardItemType ItemDataSO::GetShardType() const {
    Debug::LogError("Can't call ShardItemType here!");
    return ShardItemType::None;
}
EventItemType ItemDataSO::GetEventType() const {
    Debug::LogError("Can't call EventItemType here!");
    return EventItemType::None;
}
CharacterItemType ItemDataSO::GetCharacterType() const {
    Debug::LogError("Can't call CharacterItemType here!");
    return CharacterItemType::None;
}
GroupCharacterType ItemDataSO::GetGroupCharType() const {
    Debug::LogError("Can't call GroupCharacterType here!");
    return GroupCharacterType::None;
}
ChestItemType ItemDataSO::GetChestType() const {
    Debug::LogError("Can't call ChestItemType here!");
    return ChestItemType::None;
}
// Shards and random prizes override this. Any other kind in a list searched by random family lands
// here, so each such item adds one error to the log.
RandomItemType ItemDataSO::GetRandomType() const {
    Debug::LogError("Can't call RandomItemType here!");
    return RandomItemType::None;
}

// The pointer refers to an element of the LstRewardChest vector, so growing that vector can leave
// it dangling.
const RewardChestData* ChestItemDataSO::FindRewardChestSOWithID(int32_t rewardID) const {
    for (const RewardChestData& reward : LstRewardChest)
        if (reward.RewardID == rewardID) return &reward;
    Debug::LogErrorFormat("Can't find rewardSO chest {0} with id: {1}", EnumName(ChestItemType), rewardID);
    return nullptr;
}

// ItemsInventoryDataSO: lookups by subtype
namespace {

// The getter is a pointer to a virtual member, so the call reaches the override of each item's own
// kind. Searching a list of three currencies for a shard subtype therefore logs three "Can't call"
// errors, then the miss. Searching for None matches the first item that answers None, even one of
// another kind.
template <typename E, typename Getter>
const ItemDataSO* FindFirst(const std::vector<std::unique_ptr<ItemDataSO>>& items, E type, Getter getter) {
    for (const auto& item : items)
        if ((item.get()->*getter)() == type) return item.get();
    Debug::LogErrorFormat("Can't find List<{0}> type {1}", "T", EnumName(type));
    return nullptr;
}

}  // namespace

const ItemDataSO* ItemsInventoryDataSO::FindCurrency(CurrencyItemType type) const {
    return FindFirst(LstItem, type, &ItemDataSO::GetCurrencyType);
}
const ItemDataSO* ItemsInventoryDataSO::FindBooster(BoosterItemType type) const {
    return FindFirst(LstItem, type, &ItemDataSO::GetBoosterType);
}
const ItemDataSO* ItemsInventoryDataSO::FindEvent(EventItemType type) const {
    return FindFirst(LstItem, type, &ItemDataSO::GetEventType);
}
const ItemDataSO* ItemsInventoryDataSO::FindShard(ShardItemType type) const {
    return FindFirst(LstItem, type, &ItemDataSO::GetShardType);
}
const ItemDataSO* ItemsInventoryDataSO::FindCharacter(CharacterItemType type) const {
    return FindFirst(LstItem, type, &ItemDataSO::GetCharacterType);
}
const ItemDataSO* ItemsInventoryDataSO::FindChest(ChestItemType type) const {
    return FindFirst(LstItem, type, &ItemDataSO::GetChestType);
}

// The list keeps ownership of the items returned. Searching for None would also collect items
// whose kind has no random family, because the base getter answers None.
std::vector<const ItemDataSO*> ItemsInventoryDataSO::GetItemDataSO(RandomItemType type) const {
    std::vector<const ItemDataSO*> found;
    for (const auto& item : LstItem)
        if (item->GetRandomType() == type) found.push_back(item.get());
    return found;
}

// The cast passes over items that are not shards without logging. Booster shards answer None for
// the crafted character, so asking for None returns the first of them rather than a miss.
const ShardItemDataSO* ItemsInventoryDataSO::GetShardItemDataSO(CharacterItemType characterCrafted) const {
    for (const auto& item : LstItem) {
        const auto* shard = dynamic_cast<const ShardItemDataSO*>(item.get());
        if (shard != nullptr && shard->GetCharacterTypeCrafted() == characterCrafted) return shard;
    }
    Debug::LogErrorFormat("Can't find List<{0}> type {1}", "T", EnumName(characterCrafted));
    return nullptr;
}

const ItemsInventoryDataSO* InventoryDataSO::GetInventoryDataSO(kuvo::InventoryType inventoryType) const {
    for (const ItemsInventoryDataSO& list : LstInventory)
        if (list.InventoryType == inventoryType) return &list;
    Debug::LogErrorFormat("Can't find inventory type {0}", EnumName(inventoryType));
    return nullptr;
}

}  // namespace kuvo
