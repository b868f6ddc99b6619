#pragma once
// Authored rewards shown by the online quests: five kinds, each fixing its RewardType and
// naming one item type. Asking a kind for an item type it does not name is a caller's
// mistake: it logs "Can't call ... here!" and answers None.
#include "game/core/content/AssetReader.h"
#include "game/core/types/BoosterItemType.h"
#include "game/core/types/CharacterItemType.h"
#include "game/core/types/ChestItemType.h"
#include "game/core/types/CurrencyItemType.h"
#include "game/core/types/EventItemType.h"
#include "game/core/types/InventoryType.h"
#include "game/core/types/RewardType.h"
#include "game/core/types/ShardItemType.h"

#include <memory>
#include <string>

namespace kuvo {

class ItemDataSO;

class IRewardSetting {
public:
    virtual ~IRewardSetting() = default;

    SerializableGuid Id;  // identity of the reward
    std::string Description;
    int amount = 0;       // how many of the item the reward gives
    std::string sprite;   // a picture (emoji); not read by the game
    std::string icon;     // emoji shown beside the amount

    virtual RewardType GetRewardType() const = 0;
    virtual CharacterItemType GetCharacterItemType() const { return Misuse("CharacterItemType", CharacterItemType::None); }
    virtual BoosterItemType GetBoosterType() const { return Misuse("BoosterItemType", BoosterItemType::None); }
    virtual CurrencyItemType GetCurrencyType() const { return Misuse("CurrencyItemType", CurrencyItemType::None); }
    virtual ShardItemType GetShardItemType() const { return Misuse("ShardItemType", ShardItemType::None); }
    virtual EventItemType GetEventItemType() const { return Misuse("EventItemType", EventItemType::None); }
    virtual ChestItemType GetChestItemType() const { return Misuse("ChestItemType", ChestItemType::None); }
    // The inventory list this kind's item lives in.
    virtual InventoryType GetInventoryType() const = 0;
    // The item catalogue's definition of this reward's item, or null (see GameRewardSetting).
    virtual const ItemDataSO* GetItemDataSO() const = 0;

    // Makes a reward from an entry tagged with its kind's name ("CurrencyRewardSetting", ...).
    static std::unique_ptr<IRewardSetting> Read(const Json& entry, AssetReader& reader);

protected:
    template <typename E> static E Misuse(std::string_view what, E none) { LogMisuse(what); return none; }
    static void LogMisuse(std::string_view what);
};

class CurrencyRewardSetting final : public IRewardSetting {
public:
    RewardType rewardType = RewardType::Currency;
    CurrencyItemType currencyType = CurrencyItemType::None;
    RewardType GetRewardType() const override { return rewardType; }
    CurrencyItemType GetCurrencyType() const override { return currencyType; }
    InventoryType GetInventoryType() const override { return InventoryType::CurrencyItem; }
    const ItemDataSO* GetItemDataSO() const override;
};

class ShardRewardSetting final : public IRewardSetting {
public:
    RewardType rewardType = RewardType::Shard;
    ShardItemType shardItemType = ShardItemType::None;
    RewardType GetRewardType() const override { return rewardType; }
    ShardItemType GetShardItemType() const override { return shardItemType; }
    InventoryType GetInventoryType() const override { return InventoryType::ShardItem; }
    const ItemDataSO* GetItemDataSO() const override;
};

class ChestRewardSetting final : public IRewardSetting {
public:
    RewardType rewardType = RewardType::Chest;
    ChestItemType chestItemType = ChestItemType::None;
    RewardType GetRewardType() const override { return rewardType; }
    ChestItemType GetChestItemType() const override { return chestItemType; }
    InventoryType GetInventoryType() const override { return InventoryType::ChestItem; }
    const ItemDataSO* GetItemDataSO() const override;
};

class BoosterRewardSetting final : public IRewardSetting {
public:
    RewardType rewardType = RewardType::Booster;
    BoosterItemType boosterType = BoosterItemType::None;
    RewardType GetRewardType() const override { return rewardType; }
    BoosterItemType GetBoosterType() const override { return boosterType; }
    InventoryType GetInventoryType() const override { return InventoryType::BoosterItem; }
    const ItemDataSO* GetItemDataSO() const override;
};

class CharacterRewardSetting final : public IRewardSetting {
public:
    RewardType rewardType = RewardType::Character;
    CharacterItemType characterItemType = CharacterItemType::None;
    RewardType GetRewardType() const override { return rewardType; }
    CharacterItemType GetCharacterItemType() const override { return characterItemType; }
    InventoryType GetInventoryType() const override { return InventoryType::CharacterItem; }
    const ItemDataSO* GetItemDataSO() const override;
};

}  // namespace kuvo
