/*
 * Reads the item catalogue in two passes and resolves references to its items. The first pass
 * builds every list, choosing each item's class from the kind of the list it stands in. The second
 * fills in the chest rewards, which may name items of any list, through the same
 * ResolveItemReference that other catalogues use. A list of one kind therefore holds only that
 * kind's class, and the static_casts here depend on it.
 */
#include "game/core/records/InventoryCatalogue.h"

#include "engine/core/Debug.h"

namespace kuvo {

namespace {


// Results are not checked here, so a base field that can't be read does not drop the item. The
// kind comes from the enclosing list, not from the item's own node.
void ReadBase(const Json& node, AssetReader& reader, ItemDataSO& item, InventoryType kind) {
    reader.TakeInt(node, "ItemID", item.ItemID);
    reader.TakeString(node, "ItemName", item.ItemName);
    reader.TakeString(node, "Icon", item.Icon);
    reader.TakeString(node, "SpriteRewardTag", item.SpriteRewardTag);
    item.InventoryType = kind;
}

// InventoryCrafted is read first because it decides which class to build: BoosterTypeCrafted and
// CharacterTypeCrafted each belong to one of the two. Any other crafted kind is recorded as a
// problem and gives null.
std::unique_ptr<ItemDataSO> ReadShard(const Json& node, AssetReader& reader) {
    InventoryType crafted = InventoryType::None;
    if (!reader.TakeEnum(node, "InventoryCrafted", crafted)) return nullptr;
    std::unique_ptr<ShardItemDataSO> shard;
    if (crafted == InventoryType::BoosterItem) {
        auto booster = std::make_unique<BoosterShardItemDataSO>();
        if (!reader.TakeEnum(node, "BoosterTypeCrafted", booster->BoosterTypeCrafted)) return nullptr;
        shard = std::move(booster);
    } else if (crafted == InventoryType::CharacterItem) {
        auto character = std::make_unique<CharacterShardItemDataSO>();
        if (!reader.TakeEnum(node, "CharacterTypeCrafted", character->CharacterTypeCrafted)) return nullptr;
        shard = std::move(character);
    } else {
        reader.AddProblemAt("InventoryCrafted", "must be BoosterItem or CharacterItem");
        return nullptr;
    }
    shard->InventoryCrafted = crafted;
    // These fields are common to both shard classes, so they are read once through the base
    // pointer. The first failure stops the chain and discards the shard.
    if (!reader.TakeEnum(node, "ShardItemType", shard->ShardItemType) ||
        !reader.TakeEnum(node, "RandomItemType", shard->RandomItemType) ||
        !reader.TakeInt(node, "AmountRequest", shard->AmountRequest))
        return nullptr;
    return shard;
}

// Each case reads the fields of its own class and joins them with &&, so the first one that fails
// ends the reading of that item. The object may already be stored in item by then; the check after
// the switch discards it. Returns null for an unusable item, which the caller leaves out of the
// list.
std::unique_ptr<ItemDataSO> ReadItem(const Json& node, AssetReader& reader, InventoryType kind) {
    std::unique_ptr<ItemDataSO> item;
    bool ok = true;
    switch (kind) {
        case InventoryType::CurrencyItem: {
            auto currency = std::make_unique<CurrencyItemDataSO>();
            ok = reader.TakeEnum(node, "CurrencyItemType", currency->CurrencyItemType);
            item = std::move(currency);
            break;
        }
        case InventoryType::BoosterItem: {
            auto booster = std::make_unique<BoosterItemDataSO>();
            ok = reader.TakeEnum(node, "BoosterItemType", booster->BoosterItemType) &&
                 reader.TakeEnum(node, "GroupType", booster->GroupType) &&
                 reader.TakeFloat(node, "Duration", booster->Duration) && reader.TakeFloat(node, "Range", booster->Range) &&
                 reader.TakeString(node, "Information", booster->Information);
            item = std::move(booster);
            break;
        }
        // ReadShard signals failure with null rather than a flag, so ok is derived from the
        // pointer.
        case InventoryType::ShardItem: item = ReadShard(node, reader); ok = item != nullptr; break;
        case InventoryType::EventItem: {
            auto event = std::make_unique<EventItemDataSO>();
            ok = reader.TakeEnum(node, "EventItemType", event->EventItemType);
            item = std::move(event);
            break;
        }
        case InventoryType::CharacterItem: {
            auto character = std::make_unique<CharacterItemDataSO>();
            ok = reader.TakeEnum(node, "CharacterItemType", character->CharacterItemType) &&
                 reader.TakeEnum(node, "GroupType", character->GroupType) &&
                 reader.TakeFloat(node, "Size", character->Size) && reader.TakeFloat(node, "Speed", character->Speed) &&
                 reader.TakeFloat(node, "Grow", character->Grow);
            item = std::move(character);
            break;
        }
        case InventoryType::ChestItem: {
            auto chest = std::make_unique<ChestItemDataSO>();
            ok = reader.TakeEnum(node, "ChestItemType", chest->ChestItemType) &&
                 reader.TakeInt(node, "OpenAmount", chest->OpenAmount) &&
                 reader.TakeString(node, "sprChestClose", chest->sprChestClose) &&
                 reader.TakeString(node, "sprChestOpen", chest->sprChestOpen);
            item = std::move(chest);   // rewards are resolved once every list is read
            break;
        }
        case InventoryType::RandomItem: {
            auto random = std::make_unique<RandomItemDataSO>();
            ok = reader.TakeEnum(node, "RandomItemType", random->RandomItemType);
            item = std::move(random);
            break;
        }
        default: ok = false; break;
    }
    if (!ok || item == nullptr) return nullptr;
    // Runs only once the kind's own fields are accepted, so a rejected item never has its base
    // fields read.
    ReadBase(node, reader, *item, kind);
    return item;
}

// Must run after every list is in the catalogue, since a reward may name an item of a list that
// stands later in the file. An unusable reward is skipped and the chest keeps its others.
void ReadChestRewards(const Json& node, AssetReader& reader, const InventoryDataSO& catalogue,
                      ChestItemDataSO& chest) {
    reader.ForEachObject(node, "LstRewardChest", [&](const Json& entry) {
        RewardChestData reward;
        auto ref = entry.find("ItemData");
        if (!reader.TakeInt(entry, "RewardID", reward.RewardID) || 
            !reader.TakeFloat(entry, "Weight", reward.Weight, AssetReader::Need::Required) ||
            !reader.TakeInt(entry, "LimitOpen", reward.LimitOpen, AssetReader::Need::Optional) ||
            !reader.TakeInt(entry, "RewardAmount", reward.RewardAmount))
            return;
        if (ref == entry.end()) { reader.AddProblemAt("ItemData", "is missing"); return; }
        reader.Within("ItemData", [&] { reward.ItemData = ResolveItemReference(catalogue, *ref, reader); });
        if (reward.ItemData == nullptr) return;
        // A Weight of 0 is accepted; only values below it are refused.
        if (reward.Weight < 0.0f) { reader.AddProblemAt("Weight", "is negative"); return; }
        chest.LstRewardChest.push_back(reward);
    });
}

}  // namespace

void ReadInventoryCatalogue(const Json& root, AssetReader& reader, InventoryDataSO& out) {
    // Replaces whatever was there. Item pointers resolved from the earlier contents, such as those
    // in prizes, must not be used after this.
    out.LstInventory.clear();
    // Chest nodes wait until every list is read: their rewards name items of other lists.
    std::vector<std::pair<const Json*, std::string>> chestNodes;
    reader.Within("items", [&] { reader.ForEachObject(root, "LstInventory", [&](const Json& listNode) {
        ItemsInventoryDataSO list;
        if (!reader.TakeEnum(listNode, "InventoryType", list.InventoryType)) return;
        if (list.InventoryType == InventoryType::None) { reader.AddProblemAt({}, "has InventoryType None"); return; }
        reader.ForEachObject(listNode, "LstItem", [&](const Json& itemNode) {
            std::unique_ptr<ItemDataSO> item = ReadItem(itemNode, reader, list.InventoryType);
            if (item == nullptr) return;
            // Only accepted chests are noted, in the order they are stored, so that the second
            // pass can pair them by position. The node's place is kept because that pass runs
            // outside the "items" scope and its problems must still name the right entry.
            if (list.InventoryType == InventoryType::ChestItem) chestNodes.emplace_back(&itemNode, reader.Place());
            list.LstItem.push_back(std::move(item));
        });
        out.LstInventory.push_back(std::move(list));
    }); });
    // One counter runs across all the chest lists. If one list holds chests A and B and a later
    // one holds C, the nodes are A, B, C and next goes 0, 1, 2. A list is always stored once its
    // items are read, so both sequences stay in step.
    size_t next = 0;
    for (ItemsInventoryDataSO& list : out.LstInventory) {
        if (list.InventoryType != InventoryType::ChestItem) continue;
        for (auto& item : list.LstItem) {
            if (next >= chestNodes.size()) break;
            reader.Within(chestNodes[next].second, [&] {
                ReadChestRewards(*chestNodes[next].first, reader, out, static_cast<ChestItemDataSO&>(*item));
            });
            ++next;
        }
    }
}

// Matches by the name of the subtype, not by ItemID: CurrencyItem with Type Energy gives the first
// currency item whose CurrencyItemType is named Energy. The result points at an object the
// catalogue owns, so it is valid only while the catalogue keeps that item.
const ItemDataSO* ResolveItemReference(const InventoryDataSO& catalogue, const Json& reference, AssetReader& reader) {
    if (!reference.is_object()) { reader.AddProblemAt({}, "is not an item reference"); return nullptr; }
    InventoryType kind = InventoryType::None;
    std::string type;
    if (!reader.TakeEnum(reference, "InventoryType", kind) || !reader.TakeString(reference, "Type", type, AssetReader::Need::Required))
        return nullptr;
    const ItemsInventoryDataSO* list = nullptr;
    // Only the first list of the kind is searched.
    for (const ItemsInventoryDataSO& candidate : catalogue.LstInventory)
        if (candidate.InventoryType == kind) { list = &candidate; break; }
    if (list != nullptr) {
        for (const auto& item : list->LstItem) {
            std::string_view name;
            // The subtype field has a different enumeration in each class, so the item is cast to
            // the class of its list's kind and compared by name.
            switch (kind) {
                case InventoryType::CurrencyItem: name = EnumName(static_cast<const CurrencyItemDataSO&>(*item).CurrencyItemType); break;
                case InventoryType::BoosterItem: name = EnumName(static_cast<const BoosterItemDataSO&>(*item).BoosterItemType); break;
                case InventoryType::ShardItem: name = EnumName(static_cast<const ShardItemDataSO&>(*item).ShardItemType); break;
                case InventoryType::EventItem: name = EnumName(static_cast<const EventItemDataSO&>(*item).EventItemType); break;
                case InventoryType::CharacterItem: name = EnumName(static_cast<const CharacterItemDataSO&>(*item).CharacterItemType); break;
                case InventoryType::ChestItem: name = EnumName(static_cast<const ChestItemDataSO&>(*item).ChestItemType); break;
                case InventoryType::RandomItem: name = EnumName(static_cast<const RandomItemDataSO&>(*item).RandomItemType); break;
                default: break;
            }
            if (name == type) return item.get();
        }
    }
    reader.AddProblemAt({}, "names no item of the catalogue: " + std::string(EnumName(kind)) + " " + engine::Debug::Excerpt(type));
    return nullptr;
}

}  // namespace kuvo
