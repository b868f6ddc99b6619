#pragma once
// The item catalogue: the authored, read-only definition of every item the player can own.
// Icons are emoji glyphs (the game has no drawn art).
#include "game/core/types/BoosterItemType.h"
#include "game/core/types/CharacterItemType.h"
#include "game/core/types/ChestItemType.h"
#include "game/core/types/CurrencyItemType.h"
#include "game/core/types/EventItemType.h"
#include "game/core/types/GroupBoosterType.h"
#include "game/core/types/GroupCharacterType.h"
#include "game/core/types/InventoryType.h"
#include "game/core/types/RandomItemType.h"
#include "game/core/types/ShardItemType.h"

#include <memory>
#include <string>
#include <vector>

namespace kuvo {

// One item definition. Each kind answers its own type getters; asking a kind for another
// kind's type logs "Can't call ... here!" and answers None.
class ItemDataSO {
public:
    virtual ~ItemDataSO() = default;

    int32_t ItemID = 0;                 // id within its kind
    std::string ItemName;
    std::string Icon;                   // emoji
    std::string SpriteRewardTag;        // emoji, may be empty
    kuvo::InventoryType InventoryType = kuvo::InventoryType::None;

    virtual CurrencyItemType GetCurrencyType() const;
    virtual BoosterItemType GetBoosterType() const;
    virtual GroupBoosterType GetGroupBoosterType() const;
    virtual ShardItemType GetShardType() const;
    virtual EventItemType GetEventType() const;
    virtual CharacterItemType GetCharacterType() const;
    virtual GroupCharacterType GetGroupCharType() const;
    virtual ChestItemType GetChestType() const;
    virtual RandomItemType GetRandomType() const;
};

class CurrencyItemDataSO final : public ItemDataSO {
public:
    kuvo::CurrencyItemType CurrencyItemType = kuvo::CurrencyItemType::None;
    kuvo::CurrencyItemType GetCurrencyType() const override { return CurrencyItemType; }
};

class BoosterItemDataSO final : public ItemDataSO {
public:
    kuvo::BoosterItemType BoosterItemType = kuvo::BoosterItemType::None;
    kuvo::GroupBoosterType GroupType = kuvo::GroupBoosterType::None;
    float Duration = 0.0f;              // seconds
    float Range = 0.0f;
    std::string Information;            // info-panel text
    kuvo::BoosterItemType GetBoosterType() const override { return BoosterItemType; }
    GroupBoosterType GetGroupBoosterType() const override { return GroupType; }
};

class ShardItemDataSO : public ItemDataSO {
public:
    kuvo::ShardItemType ShardItemType = kuvo::ShardItemType::None;
    kuvo::RandomItemType RandomItemType = kuvo::RandomItemType::None;   // the shard's family
    int32_t AmountRequest = 0;                              // shards per craft
    kuvo::InventoryType InventoryCrafted = kuvo::InventoryType::None;

    kuvo::ShardItemType GetShardType() const override { return ShardItemType; }
    kuvo::RandomItemType GetRandomType() const override { return RandomItemType; }
    virtual CharacterItemType GetCharacterTypeCrafted() const = 0;
    virtual BoosterItemType GetBoosterTypeCrafted() const = 0;
};

class BoosterShardItemDataSO final : public ShardItemDataSO {
public:
    kuvo::BoosterItemType BoosterTypeCrafted = kuvo::BoosterItemType::None;
    CharacterItemType GetCharacterTypeCrafted() const override { return CharacterItemType::None; }
    BoosterItemType GetBoosterTypeCrafted() const override { return BoosterTypeCrafted; }
};

class CharacterShardItemDataSO final : public ShardItemDataSO {
public:
    kuvo::CharacterItemType CharacterTypeCrafted = kuvo::CharacterItemType::None;
    CharacterItemType GetCharacterTypeCrafted() const override { return CharacterTypeCrafted; }
    BoosterItemType GetBoosterTypeCrafted() const override { return BoosterItemType::None; }
};

class CharacterItemDataSO final : public ItemDataSO {
public:
    kuvo::CharacterItemType CharacterItemType = kuvo::CharacterItemType::None;
    kuvo::GroupCharacterType GroupType = kuvo::GroupCharacterType::None;
    float Size = 1.0f;
    float Speed = 1.0f;
    float Grow = 1.0f;
    std::string skeletonDefault;        // animation data names; our art draws the Icon glyph
    std::string skeletonIngame;
    std::string ingameAuraVFX;          // template names
    std::string defaultAuraVFX;
    kuvo::CharacterItemType GetCharacterType() const override { return CharacterItemType; }
    GroupCharacterType GetGroupCharType() const override { return GroupType; }
};

// One possible reward of a chest. `ItemData` points into the same catalogue.
struct RewardChestData {
    int32_t RewardID = 0;
    const ItemDataSO* ItemData = nullptr;
    float Weight = 0.0f;
    int32_t LimitOpen = 0;              // 0 = no limit
    int32_t RewardAmount = 0;
};

class ChestItemDataSO final : public ItemDataSO {
public:
    kuvo::ChestItemType ChestItemType = kuvo::ChestItemType::None;
    int32_t OpenAmount = 0;             // rewards per opening
    std::string sprChestClose;          // emoji
    std::string sprChestOpen;
    std::vector<RewardChestData> LstRewardChest;

    kuvo::ChestItemType GetChestType() const override { return ChestItemType; }
    // First reward with that id; a miss logs "Can't find rewardSO chest ..." and gives null.
    const RewardChestData* FindRewardChestSOWithID(int32_t rewardID) const;
};

class EventItemDataSO final : public ItemDataSO {
public:
    kuvo::EventItemType EventItemType = kuvo::EventItemType::None;
    kuvo::EventItemType GetEventType() const override { return EventItemType; }
};

// A prize definition standing for one random shard of a family; never a record entry.
class RandomItemDataSO final : public ItemDataSO {
public:
    kuvo::RandomItemType RandomItemType = kuvo::RandomItemType::None;
    kuvo::RandomItemType GetRandomType() const override { return RandomItemType; }
};

// One item list of the catalogue, all of the kind its InventoryType names.
class ItemsInventoryDataSO {
public:
    kuvo::InventoryType InventoryType = kuvo::InventoryType::None;
    std::vector<std::unique_ptr<ItemDataSO>> LstItem;   // owned; addresses stay put

    // First item whose getter of that enumeration answers `type`, as T (null when the item
    // found is not a T). A miss logs "Can't find List<T> type {type}".
    template <typename T> const T* GetItemDataSO(CurrencyItemType type) const { return As<T>(FindCurrency(type)); }
    template <typename T> const T* GetItemDataSO(BoosterItemType type) const { return As<T>(FindBooster(type)); }
    template <typename T> const T* GetItemDataSO(EventItemType type) const { return As<T>(FindEvent(type)); }
    template <typename T> const T* GetItemDataSO(ShardItemType type) const { return As<T>(FindShard(type)); }
    template <typename T> const T* GetItemDataSO(CharacterItemType type) const { return As<T>(FindCharacter(type)); }
    template <typename T> const T* GetItemDataSO(ChestItemType type) const { return As<T>(FindChest(type)); }
    // Every item of that random family, in list order; empty when none.
    std::vector<const ItemDataSO*> GetItemDataSO(RandomItemType type) const;
    // The first shard that crafts that character; a miss logs "Can't find List<T> type ...".
    const ShardItemDataSO* GetShardItemDataSO(CharacterItemType characterCrafted) const;

    const ItemDataSO* FindCurrency(CurrencyItemType type) const;
    const ItemDataSO* FindBooster(BoosterItemType type) const;
    const ItemDataSO* FindEvent(EventItemType type) const;
    const ItemDataSO* FindShard(ShardItemType type) const;
    const ItemDataSO* FindCharacter(CharacterItemType type) const;
    const ItemDataSO* FindChest(ChestItemType type) const;

private:
    template <typename T> static const T* As(const ItemDataSO* item) { return dynamic_cast<const T*>(item); }
};

// The item catalogue: one item list per InventoryType 1 to 6, plus the random prizes (7).
class InventoryDataSO {
public:
    std::vector<ItemsInventoryDataSO> LstInventory;

    // First list of that kind; a miss logs "Can't find inventory type {0}" and gives null.
    const ItemsInventoryDataSO* GetInventoryDataSO(kuvo::InventoryType inventoryType) const;
};

}  // namespace kuvo
