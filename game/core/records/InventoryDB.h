#pragma once
// The inventory record, stored under "INVENTORY": everything the player owns. Entries live in
// std::deque lists and are only ever appended, so a reference to an entry stays valid for the
// life of the record while callers hold it. Each class describes its stored fields once
// (Describe), in stored order, base fields first.
#include "game/core/records/ItemDataSO.h"
#include "game/core/records/RecordOwner.h"

#include <cstdint>
#include <deque>
#include <functional>

namespace kuvo {

class BaseItemDB {
public:
    BaseItemDB() = default;
    BaseItemDB(int32_t itemID, int32_t amount) : ItemID(itemID), Amount(amount) {}
    virtual ~BaseItemDB() = default;

    int32_t ItemID = 0;     // the catalogue item's ItemID
    int32_t Amount = 0;     // balance for a currency, 0 or 1 for a character

    virtual CurrencyItemType GetCurrencyType() const { return CurrencyItemType::None; }
    virtual BoosterItemType GetBoosterType() const { return BoosterItemType::None; }
    virtual ShardItemType GetShardType() const { return ShardItemType::None; }
    virtual EventItemType GetEventType() const { return EventItemType::None; }
    virtual CharacterItemType GetCharacterType() const { return CharacterItemType::None; }
    virtual ChestItemType GetChestType() const { return ChestItemType::None; }

    template <class Self, class V> static void Describe(Self& self, V& v) {
        v("ItemID", self.ItemID);
        v("Amount", self.Amount);
    }

protected:
    BaseItemDB(const BaseItemDB&) = default;
    BaseItemDB& operator=(const BaseItemDB&) = default;
};

class CurrencyItemDB final : public BaseItemDB {
public:
    CurrencyItemDB() = default;
    CurrencyItemDB(int32_t itemID, int32_t amount, kuvo::CurrencyItemType itemType, float elapsedRecoveryTime,
                   int64_t lastRecoveryTick)
        : BaseItemDB(itemID, amount), CurrencyType(itemType), ElapsedRecoveryTime(elapsedRecoveryTime),
          LastRecoveryTick(lastRecoveryTick) {}
    CurrencyItemDB(const CurrencyItemDB&) = default;
    CurrencyItemDB& operator=(const CurrencyItemDB&) = default;

    kuvo::CurrencyItemType CurrencyType = kuvo::CurrencyItemType::None;
    float ElapsedRecoveryTime = 0.0f;   // seconds left until the next energy point
    int64_t LastRecoveryTick = 0;       // UTC ticks of the last refill step

    kuvo::CurrencyItemType GetCurrencyType() const override { return CurrencyType; }

    template <class Self, class V> static void Describe(Self& self, V& v) {
        BaseItemDB::Describe(self, v);
        v("CurrencyType", self.CurrencyType);
        v("ElapsedRecoveryTime", self.ElapsedRecoveryTime);
        v("LastRecoveryTick", self.LastRecoveryTick);
    }
};

class BoosterItemDB final : public BaseItemDB {
public:
    BoosterItemDB() = default;
    BoosterItemDB(int32_t itemID, int32_t amount, kuvo::BoosterItemType itemType)
        : BaseItemDB(itemID, amount), BoosterType(itemType) {}
    BoosterItemDB(const BoosterItemDB&) = default;
    BoosterItemDB& operator=(const BoosterItemDB&) = default;

    kuvo::BoosterItemType BoosterType = kuvo::BoosterItemType::None;
    kuvo::BoosterItemType GetBoosterType() const override { return BoosterType; }

    template <class Self, class V> static void Describe(Self& self, V& v) {
        BaseItemDB::Describe(self, v);
        v("BoosterType", self.BoosterType);
    }
};

class ShardItemDB final : public BaseItemDB {
public:
    ShardItemDB() = default;
    ShardItemDB(int32_t itemID, int32_t amount, kuvo::ShardItemType itemType, kuvo::RandomItemType randomItemType)
        : BaseItemDB(itemID, amount), ShardType(itemType), RandomItemType(randomItemType) {}
    ShardItemDB(const ShardItemDB&) = default;
    ShardItemDB& operator=(const ShardItemDB&) = default;

    kuvo::ShardItemType ShardType = kuvo::ShardItemType::None;
    kuvo::RandomItemType RandomItemType = kuvo::RandomItemType::None;   // 1 booster shard, 2 character shard
    kuvo::ShardItemType GetShardType() const override { return ShardType; }

    template <class Self, class V> static void Describe(Self& self, V& v) {
        BaseItemDB::Describe(self, v);
        v("ShardType", self.ShardType);
        v("RandomItemType", self.RandomItemType);
    }
};

class EventItemDB final : public BaseItemDB {
public:
    EventItemDB() = default;
    EventItemDB(int32_t itemID, int32_t amount, kuvo::EventItemType itemType)
        : BaseItemDB(itemID, amount), EventType(itemType) {}
    EventItemDB(const EventItemDB&) = default;
    EventItemDB& operator=(const EventItemDB&) = default;

    kuvo::EventItemType EventType = kuvo::EventItemType::None;
    kuvo::EventItemType GetEventType() const override { return EventType; }

    template <class Self, class V> static void Describe(Self& self, V& v) {
        BaseItemDB::Describe(self, v);
        v("EventType", self.EventType);
    }
};

class CharacterItemDB final : public BaseItemDB {
public:
    CharacterItemDB() = default;
    CharacterItemDB(int32_t itemID, int32_t amount, kuvo::CharacterItemType itemType,
                    GroupCharacterType groupType, bool unlock)
        : BaseItemDB(itemID, amount), CharacterType(itemType), GroupType(groupType), Unlock(unlock) {}
    CharacterItemDB(const CharacterItemDB&) = default;
    CharacterItemDB& operator=(const CharacterItemDB&) = default;

    kuvo::CharacterItemType CharacterType = kuvo::CharacterItemType::None;
    GroupCharacterType GroupType = GroupCharacterType::None;
    bool Unlock = false;                // owned and selectable
    kuvo::CharacterItemType GetCharacterType() const override { return CharacterType; }

    template <class Self, class V> static void Describe(Self& self, V& v) {
        BaseItemDB::Describe(self, v);
        v("CharacterType", self.CharacterType);
        v("GroupType", self.GroupType);
        v("Unlock", self.Unlock);
    }
};

// How often one chest reward was won.
struct RewardChestDB {
    int32_t ItemRewardID = 0;           // RewardID of the chest item's RewardChestData
    int32_t OpenedAmount = 0;

    template <class Self, class V> static void Describe(Self& self, V& v) {
        v("ItemRewardID", self.ItemRewardID);
        v("OpenedAmount", self.OpenedAmount);
    }
};

class ChestItemDB final : public BaseItemDB {
public:
    ChestItemDB() = default;
    ChestItemDB(int32_t itemID, int32_t amount, kuvo::ChestItemType itemType)
        : BaseItemDB(itemID, amount), ChestType(itemType) {}
    ChestItemDB(const ChestItemDB&) = default;
    ChestItemDB& operator=(const ChestItemDB&) = default;

    kuvo::ChestItemType ChestType = kuvo::ChestItemType::None;
    std::deque<RewardChestDB> LstRewardChestDB;

    kuvo::ChestItemType GetChestType() const override { return ChestType; }
    // First counter with that id; a miss logs "Can't find rewardDB chest ..." and gives null.
    RewardChestDB* FindRewardChestDBWithID(int32_t rewardID);

    template <class Self, class V> static void Describe(Self& self, V& v) {
        BaseItemDB::Describe(self, v);
        v("ChestType", self.ChestType);
        v("LstRewardChestDB", self.LstRewardChestDB);
    }
};

struct CharacterSelectedDB {
    kuvo::InventoryType InventoryType = kuvo::InventoryType::None;   // CharacterItem once selected
    CharacterItemType CharacterType = CharacterItemType::None;
    GroupCharacterType GroupType = GroupCharacterType::None;

    template <class Self, class V> static void Describe(Self& self, V& v) {
        v("InventoryType", self.InventoryType);
        v("CharacterType", self.CharacterType);
        v("GroupType", self.GroupType);
    }
};

// One list of the record: the entries of one kind, in order of creation.
template <typename TItem> class ItemInventoryDB {
public:
    ItemInventoryDB() = default;
    explicit ItemInventoryDB(kuvo::InventoryType type) : InventoryType(type) {}

    kuvo::InventoryType InventoryType = kuvo::InventoryType::None;
    std::deque<TItem> LstItem;

    // Lookup or create: the first entry of `invenT` whose subtype matches, else a new entry
    // built from the catalogue item of that subtype (Amount 0), appended, with `actionInitNew`
    // run after it. Null when there is no store holding the list, or its catalogue lacks the
    // list or the item (errors logged).
    TItem* GetItem(kuvo::InventoryType invenT, CurrencyItemType currencyT, BoosterItemType boosterT,
                   ShardItemType shardT, EventItemType eventT, CharacterItemType characterT, ChestItemType chestT,
                   const std::function<void()>& actionInitNew = {});

    // The store holding this list, whose item catalogue the lookups read; set by the store.
    void SetOwner(const RecordOwnerLink& store) { owner.Rebind(store); }

    template <class Self, class V> static void Describe(Self& self, V& v) {
        v("InventoryType", self.InventoryType);
        v("LstItem", self.LstItem);
    }

private:
    RecordOwnerLink owner;
};

class InventoryDB {
public:
    InventoryDB();

    ItemInventoryDB<kuvo::CurrencyItemDB> CurrencyItemDB;
    ItemInventoryDB<kuvo::BoosterItemDB> BoosterItemDB;
    ItemInventoryDB<kuvo::ShardItemDB> ShardItemDB;
    ItemInventoryDB<kuvo::EventItemDB> EventItemDB;
    ItemInventoryDB<kuvo::CharacterItemDB> CharacterItemDB;
    ItemInventoryDB<kuvo::ChestItemDB> ChestItemDB;
    CharacterSelectedDB CharSelectedDB;

    // Hands the whole record to the INVENTORY setter of the store holding it, which writes it.
    void Save();
    // The store holding this record and its lists; set by the store.
    void SetOwner(const RecordOwnerLink& store);

    // The list of that kind as ItemInventoryDB<T>; null (after "DB not saved this inventoryType")
    // for a kind outside 1..6, and null when T is not that list's entry type.
    template <typename T> ItemInventoryDB<T>* GetInventoryDB(kuvo::InventoryType type);

    // The entry of that kind and subtype, created and saved at once when missing. Only the
    // subtype of `inventory` is used.
    template <typename T>
    T* GetItemInDB(kuvo::InventoryType inventory, CurrencyItemType currency = CurrencyItemType::None,
                   BoosterItemType booster = BoosterItemType::None, ShardItemType shard = ShardItemType::None,
                   EventItemType eventt = EventItemType::None, CharacterItemType character = CharacterItemType::None,
                   ChestItemType chest = ChestItemType::None);

    // Convenience for the common finds (created and saved when missing).
    kuvo::CurrencyItemDB* GetCurrency(CurrencyItemType type);

    // Appends the entries of catalogue items that the record lacks (Amount 0, as a lookup would
    // create them) and the counters of chest rewards added to the catalogue since the record
    // was made. True when anything was added.
    bool MergeCatalogue(const InventoryDataSO& catalogue);

    template <class Self, class V> static void Describe(Self& self, V& v) {
        v("CurrencyItemDB", self.CurrencyItemDB);
        v("BoosterItemDB", self.BoosterItemDB);
        v("ShardItemDB", self.ShardItemDB);
        v("EventItemDB", self.EventItemDB);
        v("CharacterItemDB", self.CharacterItemDB);
        v("ChestItemDB", self.ChestItemDB);
        v("CharSelectedDB", self.CharSelectedDB);
    }

private:
    RecordOwnerLink owner;
};

// GetItem, GetInventoryDB and GetItemInDB are instantiated in InventoryDB.cpp for the six entry kinds.

// Builds the first-run inventory from the catalogue: one entry per item, Energy full.
InventoryDB BuildFirstRunInventory(const InventoryDataSO& catalogue, int64_t nowTicks);

}  // namespace kuvo
