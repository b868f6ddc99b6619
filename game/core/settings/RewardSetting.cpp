/*
 * Builds authored rewards from tagged entries and finds the catalogue definition of the item a
 * reward names. Read picks a maker by the entry's kind name, and the maker fills the shared fields
 * and then the one item field of that kind. Lookups go through FindItem, which both the reward
 * classes and ItemDataOfMapReward use, and which needs DBStore to have its inventory catalogue by
 * then.
 */
#include "game/core/settings/RewardSetting.h"

#include "game/core/db/DBStore.h"
#include "game/core/settings/MapReward.h"
#include "game/core/records/ItemDataSO.h"

#include "engine/core/Debug.h"

namespace kuvo {

void IRewardSetting::LogMisuse(std::string_view what) {
    engine::Debug::LogErrorFormat("Can't call {} here!", what);
}

namespace {

// Fills the fields that all kinds inherit; the kind's own type and item are left to MakeKind.
void ReadCommon(IRewardSetting& reward, const Json& e, AssetReader& rd) {
    reward.Id = rd.ReadGuid(e, "Id");
    reward.Description = rd.ReadString(e, "Description");
    reward.amount = rd.ReadInt(e, "amount", 0);
    reward.sprite = rd.ReadString(e, "sprite");
    reward.icon = rd.ReadString(e, "icon");
}

// The member pointer tells which field of Kind receives the item, and E is deduced from it. The
// values set by the class serve as fallbacks, so a chest entry falls back to RewardType::Chest. An
// entry can state another rewardType, which changes GetRewardType but not GetInventoryType, fixed
// by the class.
template <typename Kind, typename E>
std::unique_ptr<IRewardSetting> MakeKind(const Json& e, AssetReader& rd, std::string_view field, E Kind::*item) {
    auto reward = std::make_unique<Kind>();
    ReadCommon(*reward, e, rd);
    reward->rewardType = rd.ReadEnum(e, "rewardType", reward->rewardType);
    (*reward).*item = rd.ReadEnum(e, field, (*reward).*item);
    return reward;
}

}  // namespace

std::unique_ptr<IRewardSetting> IRewardSetting::Read(const Json& entry, AssetReader& reader) {
    // Built once, on the first call. The registered names are the tags written in the data, so
    // renaming one here means changing the authored entries too.
    static const KindRegistry<IRewardSetting> kinds = [] {
        KindRegistry<IRewardSetting> r;
        r.Register("CurrencyRewardSetting", [](const Json& e, AssetReader& rd) {
            return MakeKind(e, rd, "currencyType", &CurrencyRewardSetting::currencyType);
        });
        r.Register("ShardRewardSetting", [](const Json& e, AssetReader& rd) {
            return MakeKind(e, rd, "shardItemType", &ShardRewardSetting::shardItemType);
        });
        r.Register("ChestRewardSetting", [](const Json& e, AssetReader& rd) {
            return MakeKind(e, rd, "chestItemType", &ChestRewardSetting::chestItemType);
        });
        r.Register("BoosterRewardSetting", [](const Json& e, AssetReader& rd) {
            return MakeKind(e, rd, "boosterType", &BoosterRewardSetting::boosterType);
        });
        r.Register("CharacterRewardSetting", [](const Json& e, AssetReader& rd) {
            return MakeKind(e, rd, "characterItemType", &CharacterRewardSetting::characterItemType);
        });
        return r;
    }();
    return kinds.Create(entry, reader);
}

namespace {

// Null means either no catalogue, which is logged, or whatever the catalogue answers for a kind;
// callers must test the result.
const ItemsInventoryDataSO* ItemList(InventoryType kind) {
    const InventoryDataSO* catalogue = DBStore::InvenDataSO();
    if (catalogue == nullptr) {
        engine::Debug::LogError("Can't find data inventory SO");
        return nullptr;
    }
    return catalogue->GetInventoryDataSO(kind);
}

// The kind picks the list and Definition the sort of entry sought in it, so the two have to belong
// together at every call.
template <typename Definition, typename E> const ItemDataSO* FindItem(InventoryType kind, E type) {
    const ItemsInventoryDataSO* list = ItemList(kind);
    return list != nullptr ? list->GetItemDataSO<Definition>(type) : nullptr;
}

}  // namespace

const ItemDataSO* CurrencyRewardSetting::GetItemDataSO() const {
    return FindItem<CurrencyItemDataSO>(InventoryType::CurrencyItem, currencyType);
}
const ItemDataSO* ShardRewardSetting::GetItemDataSO() const {
    return FindItem<ShardItemDataSO>(InventoryType::ShardItem, shardItemType);
}
const ItemDataSO* ChestRewardSetting::GetItemDataSO() const {
    return FindItem<ChestItemDataSO>(InventoryType::ChestItem, chestItemType);
}
const ItemDataSO* BoosterRewardSetting::GetItemDataSO() const {
    return FindItem<BoosterItemDataSO>(InventoryType::BoosterItem, boosterType);
}
const ItemDataSO* CharacterRewardSetting::GetItemDataSO() const {
    return FindItem<CharacterItemDataSO>(InventoryType::CharacterItem, characterItemType);
}

// Each case must use the getter of its own kind, because the other getters of MapReward answer
// None. A reward of any other type has no definition and gives null without a log entry.
const ItemDataSO* ItemDataOfMapReward(const MapReward& reward) {
    switch (reward.rewardType) {
        case RewardType::Currency: return FindItem<CurrencyItemDataSO>(InventoryType::CurrencyItem, reward.GetCurrencyType());
        case RewardType::Shard: return FindItem<ShardItemDataSO>(InventoryType::ShardItem, reward.GetShardItemType());
        case RewardType::Chest: return FindItem<ChestItemDataSO>(InventoryType::ChestItem, reward.GetChestItemType());
        case RewardType::Booster: return FindItem<BoosterItemDataSO>(InventoryType::BoosterItem, reward.GetBoosterType());
        case RewardType::Character: return FindItem<CharacterItemDataSO>(InventoryType::CharacterItem, reward.GetCharacterItemType());
        default: return nullptr;
    }
}

}  // namespace kuvo
