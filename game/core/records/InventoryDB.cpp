/*
 * Keeps the inventory record, six lists with one entry type each, in line with the item catalogue.
 * Entries are matched to catalogue items by kind and subtype. A lookup goes from InventoryDB to
 * the typed list, which creates a missing entry with amount 0 if the catalogue knows the item and
 * then has the whole record saved. The lists reach the catalogue through the owner link, so
 * SetOwner has to come before lookups and Save. First-run building and merging take the catalogue
 * as an argument and need no owner.
 */
#include "game/core/records/InventoryDB.h"

#include "engine/core/Debug.h"
#include "game/core/GameConfig.h"

#include <type_traits>

namespace kuvo {

using engine::Debug;

namespace {

// Builds a record entry of kind T for one catalogue item, Amount 0 (as a lookup creates it).
template <typename T> T MakeEntry(const ItemDataSO& item) {
    // The branches return different types, so they must be if constexpr: only the one for T is
    // compiled. The last branch takes every remaining T as a chest.
    if constexpr (std::is_same_v<T, CurrencyItemDB>) {
        return CurrencyItemDB(item.ItemID, 0, item.GetCurrencyType(), 0.0f, 0);
    } else if constexpr (std::is_same_v<T, BoosterItemDB>) {
        return BoosterItemDB(item.ItemID, 0, item.GetBoosterType());
    } else if constexpr (std::is_same_v<T, ShardItemDB>) {
        return ShardItemDB(item.ItemID, 0, item.GetShardType(), item.GetRandomType());
    } else if constexpr (std::is_same_v<T, EventItemDB>) {
        return EventItemDB(item.ItemID, 0, item.GetEventType());
    } else if constexpr (std::is_same_v<T, CharacterItemDB>) {
        return CharacterItemDB(item.ItemID, 0, item.GetCharacterType(), item.GetGroupCharType(), false);
    } else {
        return ChestItemDB(item.ItemID, 0, item.GetChestType());
    }
}

// The subtype of an entry or catalogue item in the kind `invenT`, as a number.
template <typename Item> int SubtypeOf(const Item& item, InventoryType invenT) {
    // Entries and catalogue items share these getter names, so one template serves both and the
    // two results can be compared directly. Callers pass only the six recorded kinds, so the 0 at
    // the end is not a subtype to match on.
    switch (invenT) {
        case InventoryType::CurrencyItem: return static_cast<int>(item.GetCurrencyType());
        case InventoryType::BoosterItem: return static_cast<int>(item.GetBoosterType());
        case InventoryType::ShardItem: return static_cast<int>(item.GetShardType());
        case InventoryType::EventItem: return static_cast<int>(item.GetEventType());
        case InventoryType::CharacterItem: return static_cast<int>(item.GetCharacterType());
        case InventoryType::ChestItem: return static_cast<int>(item.GetChestType());
        default: return 0;
    }
}

// Relies on the order of the enumeration: a kind placed between CurrencyItem and ChestItem would
// count as recorded and would need its own list and entry type.
bool IsRecordKind(InventoryType type) {
    return type >= InventoryType::CurrencyItem && type <= InventoryType::ChestItem;
}

// Ties an entry type to its kind at compile time. GetInventoryDB relies on this pairing for its
// cast, so it must agree with the switch there.
template <typename T> constexpr InventoryType KindOf() {
    if constexpr (std::is_same_v<T, CurrencyItemDB>) return InventoryType::CurrencyItem;
    else if constexpr (std::is_same_v<T, BoosterItemDB>) return InventoryType::BoosterItem;
    else if constexpr (std::is_same_v<T, ShardItemDB>) return InventoryType::ShardItem;
    else if constexpr (std::is_same_v<T, EventItemDB>) return InventoryType::EventItem;
    else if constexpr (std::is_same_v<T, CharacterItemDB>) return InventoryType::CharacterItem;
    else return InventoryType::ChestItem;
}

// Adds one counter per chest reward that the entry lacks; true when any was added.
bool MergeChestRewards(ChestItemDB& chest, const ItemDataSO& item) {
    // Counters are matched by RewardID and existing ones keep their count. With counters 1 and 2
    // stored and rewards 1, 2 and 3 authored, only {3, 0} is added. Counters whose reward has left
    // the catalogue stay.
    const auto* chestItem = dynamic_cast<const ChestItemDataSO*>(&item);
    if (chestItem == nullptr) return false;
    bool added = false;
    for (const RewardChestData& reward : chestItem->LstRewardChest) {
        bool present = false;
        for (const RewardChestDB& counter : chest.LstRewardChestDB) present = present || counter.ItemRewardID == reward.RewardID;
        if (!present) {
            chest.LstRewardChestDB.push_back(RewardChestDB{reward.RewardID, 0});
            added = true;
        }
    }
    return added;
}

// Adds an entry for each catalogue item whose subtype the list lacks. Existing entries keep their
// amounts, and entries the catalogue no longer has are not removed. Returns true when something
// was added, so the caller knows the record changed.
template <typename T> bool MergeList(ItemInventoryDB<T>& list, const InventoryDataSO& catalogue) {
    const InventoryType kind = KindOf<T>();
    const ItemsInventoryDataSO* items = nullptr;
    for (const ItemsInventoryDataSO& candidate : catalogue.LstInventory)
        if (candidate.InventoryType == kind) { items = &candidate; break; }
    if (items == nullptr) return false;
    bool added = false;
    for (const auto& item : items->LstItem) {
        const int subtype = SubtypeOf(*item, kind);
        T* entry = nullptr;
        for (T& candidate : list.LstItem)
            if (SubtypeOf(candidate, kind) == subtype) { entry = &candidate; break; }
        if (entry == nullptr) {
            T fresh = MakeEntry<T>(*item);
            // A fresh chest has no counters yet, so this gives it one for each distinct RewardID.
            if constexpr (std::is_same_v<T, ChestItemDB>) MergeChestRewards(fresh, *item);
            list.LstItem.push_back(std::move(fresh));
            added = true;
        } else if constexpr (std::is_same_v<T, ChestItemDB>) {
            // The merge stands before || added on purpose: the other way round, once added is true
            // the call would be skipped and this chest would miss its new counters.
            added = MergeChestRewards(*entry, *item) || added;
        }
    }
    return added;
}

}  // namespace

RewardChestDB* ChestItemDB::FindRewardChestDBWithID(int32_t rewardID) {
    for (RewardChestDB& reward : LstRewardChestDB)
        if (reward.ItemRewardID == rewardID) return &reward;
    Debug::LogErrorFormat("Can't find rewardDB chest {0} with id: {1}", EnumName(ChestType), rewardID);
    return nullptr;
}

// Finds the entry of the wanted subtype or creates it from the catalogue. Only the subtype
// argument that belongs to invenT is used. Returns null without an owner or catalogue, for a kind
// that isn't recorded, for a kind other than this list's, and for a subtype the catalogue lacks.
template <typename TItem>
TItem* ItemInventoryDB<TItem>::GetItem(kuvo::InventoryType invenT, CurrencyItemType currencyT, BoosterItemType boosterT,
                                       ShardItemType shardT, EventItemType eventT, CharacterItemType characterT,
                                       ChestItemType chestT, const std::function<void()>& actionInitNew) {
    // The catalogue is fetched before the list is searched, so without an owner even an entry that
    // is already stored is not returned.
    const RecordOwner* store = owner.Find();
    const InventoryDataSO* catalogue = store != nullptr ? store->GetInventoryCatalogue() : nullptr;
    const ItemsInventoryDataSO* items = catalogue != nullptr ? catalogue->GetInventoryDataSO(invenT) : nullptr;
    if (items == nullptr) {
        Debug::LogError("Can't find data inventory SO");
        return nullptr;
    }
    if (!IsRecordKind(invenT)) {
        Debug::LogErrorFormat("Can't get item db inventory {0}", EnumName(invenT));
        return nullptr;
    }
    if (invenT != KindOf<TItem>()) return nullptr;   // the list asked for holds another kind

    int wanted = 0;
    const ItemDataSO* item = nullptr;
    switch (invenT) {
        case InventoryType::CurrencyItem: wanted = static_cast<int>(currencyT); break;
        case InventoryType::BoosterItem: wanted = static_cast<int>(boosterT); break;
        case InventoryType::ShardItem: wanted = static_cast<int>(shardT); break;
        case InventoryType::EventItem: wanted = static_cast<int>(eventT); break;
        case InventoryType::CharacterItem: wanted = static_cast<int>(characterT); break;
        // The checks above leave only ChestItem for default, here and in the second switch.
        default: wanted = static_cast<int>(chestT); break;
    }
    for (TItem& entry : LstItem)
        if (SubtypeOf(entry, invenT) == wanted) return &entry;

    // Reached only when no entry matched. Creation depends on a catalogue item, so an unknown
    // subtype adds nothing to the record.
    switch (invenT) {
        case InventoryType::CurrencyItem: item = items->FindCurrency(currencyT); break;
        case InventoryType::BoosterItem: item = items->FindBooster(boosterT); break;
        case InventoryType::ShardItem: item = items->FindShard(shardT); break;
        case InventoryType::EventItem: item = items->FindEvent(eventT); break;
        case InventoryType::CharacterItem: item = items->FindCharacter(characterT); break;
        default: item = items->FindChest(chestT); break;
    }
    if (item == nullptr) return nullptr;
    LstItem.push_back(MakeEntry<TItem>(*item));
    TItem* created = &LstItem.back();
    // Runs after the entry is in the list, so that a save made here includes it. It is not called
    // when an existing entry is found.
    if (actionInitNew) actionInitNew();
    return created;
}

InventoryDB::InventoryDB()
    : CurrencyItemDB(InventoryType::CurrencyItem), BoosterItemDB(InventoryType::BoosterItem),
      ShardItemDB(InventoryType::ShardItem), EventItemDB(InventoryType::EventItem),
      CharacterItemDB(InventoryType::CharacterItem), ChestItemDB(InventoryType::ChestItem) {}

// Hands the whole record to the owner, not just the entry that changed. Without an owner the
// change stays in memory only.
void InventoryDB::Save() {
    RecordOwner* store = owner.Find();
    if (store == nullptr) {
        Debug::LogError("Can't find DBController: inventory not saved");
        return;
    }
    store->SetINVENTORY(*this);
}

// Each list looks up the catalogue through its own link, so all six must be rebound together with
// the record's; one left out would go on using its former link.
void InventoryDB::SetOwner(const RecordOwnerLink& store) {
    owner.Rebind(store);
    CurrencyItemDB.SetOwner(store);
    BoosterItemDB.SetOwner(store);
    ShardItemDB.SetOwner(store);
    EventItemDB.SetOwner(store);
    CharacterItemDB.SetOwner(store);
    ChestItemDB.SetOwner(store);
}

template <typename T> ItemInventoryDB<T>* InventoryDB::GetInventoryDB(kuvo::InventoryType type) {
    // The six lists are unrelated types, so the switch can only share an untyped pointer. The
    // comparison with KindOf at the end makes the cast back valid: asking for CurrencyItem with T
    // as BoosterItemDB gives null instead of a list read as the wrong type.
    void* list = nullptr;
    switch (type) {
        case InventoryType::CurrencyItem: list = &CurrencyItemDB; break;
        case InventoryType::BoosterItem: list = &BoosterItemDB; break;
        case InventoryType::ShardItem: list = &ShardItemDB; break;
        case InventoryType::EventItem: list = &EventItemDB; break;
        case InventoryType::CharacterItem: list = &CharacterItemDB; break;
        case InventoryType::ChestItem: list = &ChestItemDB; break;
        default:
            Debug::LogErrorFormat("DB not saved this inventoryType {0}", EnumName(type));
            return nullptr;
    }
    return type == KindOf<T>() ? static_cast<ItemInventoryDB<T>*>(list) : nullptr;
}

// A lookup can write: the first request for an item the record lacks creates its entry and saves
// the inventory through the callback.
template <typename T>
T* InventoryDB::GetItemInDB(kuvo::InventoryType inventory, CurrencyItemType currency, BoosterItemType booster,
                            ShardItemType shard, EventItemType eventt, CharacterItemType character, ChestItemType chest) {
    ItemInventoryDB<T>* list = GetInventoryDB<T>(inventory);
    if (list == nullptr) return nullptr;
    // Passes on only the subtype of the requested kind and resets the others to their zero value.
    // For BoosterItem, booster goes through and currency becomes CurrencyItemType{}.
    const auto none = [&](auto value, InventoryType owner) { return inventory == owner ? value : decltype(value){}; };
    return list->GetItem(inventory, none(currency, InventoryType::CurrencyItem), none(booster, InventoryType::BoosterItem),
                         none(shard, InventoryType::ShardItem), none(eventt, InventoryType::EventItem),
                         none(character, InventoryType::CharacterItem), none(chest, InventoryType::ChestItem),
                         [this] { Save(); });
}

// Inside this class the plain name CurrencyItemDB means the member list, so the entry type needs
// its namespace. The result is null when GetItem can neither find nor create the entry.
kuvo::CurrencyItemDB* InventoryDB::GetCurrency(CurrencyItemType type) {
    return GetItemInDB<kuvo::CurrencyItemDB>(InventoryType::CurrencyItem, type);
}

// Each merge is called before || added so that all six lists are handled even after one has grown.
// Nothing is saved here; a true result tells the caller that the record has changed.
bool InventoryDB::MergeCatalogue(const InventoryDataSO& catalogue) {
    bool added = MergeList(CurrencyItemDB, catalogue);
    added = MergeList(BoosterItemDB, catalogue) || added;
    added = MergeList(ShardItemDB, catalogue) || added;
    added = MergeList(EventItemDB, catalogue) || added;
    added = MergeList(CharacterItemDB, catalogue) || added;
    added = MergeList(ChestItemDB, catalogue) || added;
    return added;
}

// Builds one entry per catalogue item of the six recorded kinds, all with amount 0 except Energy.
// The record is returned without an owner, so it must be given one before lookups or Save.
InventoryDB BuildFirstRunInventory(const InventoryDataSO& catalogue, int64_t nowTicks) {
    InventoryDB record;
    // The entry type is taken from the list itself, which lets one lambda fill all six. A kind the
    // catalogue has no list for stays empty.
    const auto fill = [&](auto& list) {
        using T = typename std::decay_t<decltype(list.LstItem)>::value_type;
        const ItemsInventoryDataSO* items = catalogue.GetInventoryDataSO(KindOf<T>());
        if (items == nullptr) return;
        list.InventoryType = items->InventoryType;
        for (const auto& item : items->LstItem) {
            T entry = MakeEntry<T>(*item);
            if constexpr (std::is_same_v<T, CurrencyItemDB>) {
                // Energy starts with 5 units, and its recovery is counted from nowTicks.
                if (entry.CurrencyType == CurrencyItemType::Energy) {
                    entry.Amount = 5;
                    entry.ElapsedRecoveryTime = GameConfig::TIME_NEXT_ENERGY;
                    entry.LastRecoveryTick = nowTicks;
                }
            }
            if constexpr (std::is_same_v<T, ChestItemDB>) {
                if (const auto* chest = dynamic_cast<const ChestItemDataSO*>(item.get()))
                    for (const RewardChestData& reward : chest->LstRewardChest)
                        entry.LstRewardChestDB.push_back(RewardChestDB{reward.RewardID, 0});
            }
            list.LstItem.push_back(std::move(entry));
        }
    };
    fill(record.CurrencyItemDB);
    fill(record.BoosterItemDB);
    fill(record.ShardItemDB);
    fill(record.EventItemDB);
    fill(record.CharacterItemDB);
    fill(record.ChestItemDB);
    return record;
}

// The six entry kinds.
#define KUVO_INVENTORY_KIND(T)                                                                              \
    template class ItemInventoryDB<T>;                                                                    \
    template ItemInventoryDB<T>* InventoryDB::GetInventoryDB<T>(kuvo::InventoryType);                   \
    template T* InventoryDB::GetItemInDB<T>(kuvo::InventoryType, CurrencyItemType, BoosterItemType,     \
                                            ShardItemType, EventItemType, CharacterItemType, ChestItemType);
// The template bodies are in this source file, so other files can link only to the kinds
// instantiated here. A new entry type needs its own line, as well as its cases in KindOf,
// MakeEntry and the switches above.
KUVO_INVENTORY_KIND(CurrencyItemDB)
KUVO_INVENTORY_KIND(BoosterItemDB)
KUVO_INVENTORY_KIND(ShardItemDB)
KUVO_INVENTORY_KIND(EventItemDB)
KUVO_INVENTORY_KIND(CharacterItemDB)
KUVO_INVENTORY_KIND(ChestItemDB)
#undef KUVO_INVENTORY_KIND

}  // namespace kuvo
