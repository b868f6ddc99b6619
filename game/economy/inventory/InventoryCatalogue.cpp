/*
 * Builds the item catalogue in two passes and looks items up in it by kind and type name. The
 * first pass creates the items, with the list's InventoryType choosing the concrete class; the
 * second fills in chest rewards. An unusable item or reward is dropped and its neighbours stay.
 * The downcasts rely on an item having the class that belongs to its list's InventoryType. Lists
 * hold items by unique_ptr, so an item keeps its address when its list is moved.
 */
#include "game/economy/inventory/InventoryCatalogue.h"

namespace kuvo {

namespace {

using nlohmann::json;

// The results of these reads are not checked, so a failed one does not keep the item out of the
// catalogue. The kind comes from the list and not from the node, which keeps it in line with the
// class ReadItem chose.
void ReadBase(const json& node, std::string_view at, CatalogueReader& reader, ItemDataSO& item, InventoryType kind) {
    reader.Int(node, at, "ItemID", item.ItemID);
    reader.String(node, at, "ItemName", item.ItemName);
    reader.String(node, at, "Icon", item.Icon);
    reader.String(node, at, "SpriteRewardTag", item.SpriteRewardTag);
    item.InventoryType = kind;
}

std::unique_ptr<ItemDataSO> ReadShard(const json& node, std::string_view at, CatalogueReader& reader) {
    InventoryType crafted = InventoryType::None;
    if (!reader.Enum(node, at, "InventoryCrafted", crafted)) return nullptr;
    std::unique_ptr<ShardItemDataSO> shard;
    // The crafted kind picks the subclass, because booster and character shards each carry their
    // own target field. Both derive from ShardItemDataSO, which is what ResolveItemReference casts
    // to for the ShardItemType.
    if (crafted == InventoryType::BoosterItem) {
        auto booster = std::make_unique<BoosterShardItemDataSO>();
        if (!reader.Enum(node, at, "BoosterTypeCrafted", booster->BoosterTypeCrafted)) return nullptr;
        shard = std::move(booster);
    } else if (crafted == InventoryType::CharacterItem) {
        auto character = std::make_unique<CharacterShardItemDataSO>();
        if (!reader.Enum(node, at, "CharacterTypeCrafted", character->CharacterTypeCrafted)) return nullptr;
        shard = std::move(character);
    } else {
        reader.Problem(CatalogueReader::Join(at, "InventoryCrafted"), "must be BoosterItem or CharacterItem");
        return nullptr;
    }
    shard->InventoryCrafted = crafted;
    if (!reader.Enum(node, at, "ShardItemType", shard->ShardItemType) ||
        !reader.Enum(node, at, "RandomItemType", shard->RandomItemType) ||
        !reader.Int(node, at, "AmountRequest", shard->AmountRequest))
        return nullptr;
    return shard;
}

// Reads the fields of the kind first and the common ones last, so a failed item never reaches
// ReadBase. The && chains stop at the first field that fails: if the GroupType of a booster is
// unusable, Duration, Range and Information are not read, and problems in them surface only once
// GroupType is put right.
std::unique_ptr<ItemDataSO> ReadItem(const json& node, std::string_view at, CatalogueReader& reader, InventoryType kind) {
    std::unique_ptr<ItemDataSO> item;
    bool ok = true;
    switch (kind) {
        case InventoryType::CurrencyItem: {
            auto currency = std::make_unique<CurrencyItemDataSO>();
            ok = reader.Enum(node, at, "CurrencyItemType", currency->CurrencyItemType);
            item = std::move(currency);
            break;
        }
        case InventoryType::BoosterItem: {
            auto booster = std::make_unique<BoosterItemDataSO>();
            ok = reader.Enum(node, at, "BoosterItemType", booster->BoosterItemType) &&
                 reader.Enum(node, at, "GroupType", booster->GroupType) &&
                 reader.Float(node, at, "Duration", booster->Duration) && reader.Float(node, at, "Range", booster->Range) &&
                 reader.String(node, at, "Information", booster->Information);
            item = std::move(booster);
            break;
        }
        case InventoryType::ShardItem: item = ReadShard(node, at, reader); ok = item != nullptr; break;
        case InventoryType::EventItem: {
            auto event = std::make_unique<EventItemDataSO>();
            ok = reader.Enum(node, at, "EventItemType", event->EventItemType);
            item = std::move(event);
            break;
        }
        case InventoryType::CharacterItem: {
            auto character = std::make_unique<CharacterItemDataSO>();
            ok = reader.Enum(node, at, "CharacterItemType", character->CharacterItemType) &&
                 reader.Enum(node, at, "GroupType", character->GroupType) &&
                 reader.Float(node, at, "Size", character->Size) && reader.Float(node, at, "Speed", character->Speed) &&
                 reader.Float(node, at, "Grow", character->Grow);
            item = std::move(character);
            break;
        }
        case InventoryType::ChestItem: {
            auto chest = std::make_unique<ChestItemDataSO>();
            ok = reader.Enum(node, at, "ChestItemType", chest->ChestItemType) &&
                 reader.Int(node, at, "OpenAmount", chest->OpenAmount) &&
                 reader.String(node, at, "sprChestClose", chest->sprChestClose) &&
                 reader.String(node, at, "sprChestOpen", chest->sprChestOpen);
            item = std::move(chest);   // rewards are resolved once every list is read
            break;
        }
        case InventoryType::RandomItem: {
            auto random = std::make_unique<RandomItemDataSO>();
            ok = reader.Enum(node, at, "RandomItemType", random->RandomItemType);
            item = std::move(random);
            break;
        }
        // None and any kind without a case above give no item.
        default: ok = false; break;
    }
    if (!ok || item == nullptr) return nullptr;
    ReadBase(node, at, reader, *item, kind);
    return item;
}

// Needs the catalogue with all its lists filled, since rewards are resolved against it. Each entry
// is judged alone: one that fails is skipped and the chest keeps the others, so a chest can end up
// with no rewards at all.
void ReadChestRewards(const json& node, std::string_view at, CatalogueReader& reader, const InventoryDataSO& catalogue,
                      ChestItemDataSO& chest) {
    reader.Array(node, at, "LstRewardChest", [&](const json& entry, const std::string& rat) {
        RewardChestData reward;
        auto ref = entry.find("ItemData");
        if (!reader.Int(entry, rat, "RewardID", reward.RewardID) || !reader.Float(entry, rat, "Weight", reward.Weight, true) ||
            !reader.Int(entry, rat, "LimitOpen", reward.LimitOpen, false) ||
            !reader.Int(entry, rat, "RewardAmount", reward.RewardAmount))
            return;
        if (ref == entry.end()) { reader.Problem(CatalogueReader::Join(rat, "ItemData"), "is missing"); return; }
        reward.ItemData = ResolveItemReference(catalogue, *ref, reader, CatalogueReader::Join(rat, "ItemData"));
        if (reward.ItemData == nullptr) return;
        if (reward.Weight < 0.0f) { reader.Problem(CatalogueReader::Join(rat, "Weight"), "is negative"); return; }
        chest.LstRewardChest.push_back(reward);
    });
}

}  // namespace

void ReadInventoryCatalogue(const json& root, CatalogueReader& reader, InventoryDataSO& out) {
    out.LstInventory.clear();
    // Chest nodes wait until every list is read: their rewards name items of other lists.
    std::vector<std::pair<const json*, std::string>> chestNodes;
    reader.Array(root, "items", "LstInventory", [&](const json& listNode, const std::string& at) {
        ItemsInventoryDataSO list;
        if (!reader.Enum(listNode, at, "InventoryType", list.InventoryType)) return;
        if (list.InventoryType == InventoryType::None) { reader.Problem(at, "has InventoryType None"); return; }
        reader.Array(listNode, at, "LstItem", [&](const json& itemNode, const std::string& iat) {
            // chestNodes gains an entry exactly when a chest is pushed to its list, which the
            // pairing below depends on. For chest nodes A, B and C where B is unusable, both hold
            // A and C. The stored pointers lead into root, so root must not change before the
            // second pass.
            std::unique_ptr<ItemDataSO> item = ReadItem(itemNode, iat, reader, list.InventoryType);
            if (item == nullptr) return;
            if (list.InventoryType == InventoryType::ChestItem) chestNodes.emplace_back(&itemNode, iat);
            list.LstItem.push_back(std::move(item));
        });
        out.LstInventory.push_back(std::move(list));
    });
    // Chests are walked in the order they were read, across several chest lists if need be, so
    // next names the node of the current item.
    size_t next = 0;
    for (ItemsInventoryDataSO& list : out.LstInventory) {
        if (list.InventoryType != InventoryType::ChestItem) continue;
        for (auto& item : list.LstItem) {
            if (next >= chestNodes.size()) break;
            // The cast holds because ReadItem makes a ChestItemDataSO for each item of a ChestItem
            // list.
            ReadChestRewards(*chestNodes[next].first, chestNodes[next].second, reader, out,
                             static_cast<ChestItemDataSO&>(*item));
            ++next;
        }
    }
}

const ItemDataSO* ResolveItemReference(const InventoryDataSO& catalogue, const json& reference, CatalogueReader& reader,
                                       std::string_view where) {
    if (!reference.is_object()) { reader.Problem(where, "is not an item reference"); return nullptr; }
    InventoryType kind = InventoryType::None;
    std::string type;
    if (!reader.Enum(reference, where, "InventoryType", kind) || !reader.String(reference, where, "Type", type, true))
        return nullptr;
    const ItemsInventoryDataSO* list = nullptr;
    // Only the first list of the kind is searched. Kind None finds no list, as
    // ReadInventoryCatalogue refuses such lists, and ends in the problem report.
    for (const ItemsInventoryDataSO& candidate : catalogue.LstInventory)
        if (candidate.InventoryType == kind) { list = &candidate; break; }
    if (list != nullptr) {
        for (const auto& item : list->LstItem) {
            std::string_view name;
            // Each kind keeps its type in a field of its own class, so the kind decides the cast.
            // A reference of kind CurrencyItem and type Energy goes through the CurrencyItem list,
            // comparing the name of each CurrencyItemType with Energy; the first match wins.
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
    reader.Problem(where, "names no item of the catalogue: " + std::string(EnumName(kind)) + " " + type);
    return nullptr;
}

}  // namespace kuvo
