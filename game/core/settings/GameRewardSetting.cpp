/*
 * Turns the reward section of the game's JSON into five typed lists and answers lookups against
 * them. Reading sorts each entry by its real class, so a list ends up holding one reward kind. A
 * lookup then picks the list from the reward's kind and compares item types inside it. Item
 * definitions and inventory lists are found from the reward or its kind alone, without the
 * catalogue.
 */
#include "game/core/settings/GameRewardSetting.h"

namespace kuvo {

namespace {

// The result is borrowed: the list's unique_ptr keeps ownership, so the pointer dies with the
// catalogue or with that element.
template <typename Getter>
const IRewardSetting* FirstMatch(const std::vector<std::unique_ptr<IRewardSetting>>& list, Getter sameItem) {
    for (const auto& r : list)
        if (r != nullptr && sameItem(*r)) return r.get();
    return nullptr;
}

// A list holding a reward of another kind is an authoring fault: asking it for this kind's item
// type would only log a misuse, so such entries are skipped (and reported by the reader).
template <typename Kind>
void ReadList(const Json& document, std::string_view field, AssetReader& reader,
              std::vector<std::unique_ptr<IRewardSetting>>& out) {
    reader.ForEach(document, field, [&](const Json& entry) {
        std::unique_ptr<IRewardSetting> reward = IRewardSetting::Read(entry, reader);
        // The cast tests the object's real class, not a field: a chest reward listed under
        // ShardRewardSettings fails the cast to ShardRewardSetting and is reported.
        if (reward != nullptr && dynamic_cast<Kind*>(reward.get()) == nullptr) {
            reader.AddProblem(std::string("holds a reward of another kind in ") + std::string(field));
            // Leaves the callback for this entry alone; the misplaced reward is destroyed here and
            // later entries are still read.
            return;
        }
        if (reward != nullptr) out.push_back(std::move(reward));
    });
}

}  // namespace

// Choosing the list by kind first means each item-type getter is asked of rewards of its own kind,
// which relies on the filtering done in ReadList.
const IRewardSetting* GameRewardSetting::GetRewardSetting(const MapReward& reward) const {
    switch (reward.rewardType) {
        case RewardType::Currency:
            return FirstMatch(CurrencyRewardSettings, [&](const IRewardSetting& r) { return r.GetCurrencyType() == reward.GetCurrencyType(); });
        case RewardType::Shard:
            return FirstMatch(ShardRewardSettings, [&](const IRewardSetting& r) { return r.GetShardItemType() == reward.GetShardItemType(); });
        case RewardType::Chest:
            return FirstMatch(ChestRewardSettings, [&](const IRewardSetting& r) { return r.GetChestItemType() == reward.GetChestItemType(); });
        case RewardType::Booster:
            return FirstMatch(BoosterRewardSettings, [&](const IRewardSetting& r) { return r.GetBoosterType() == reward.GetBoosterType(); });
        case RewardType::Character:
            return FirstMatch(CharacterRewardSettings, [&](const IRewardSetting& r) { return r.GetCharacterItemType() == reward.GetCharacterItemType(); });
        default:
            return nullptr;
    }
}

GameRewardSetting GameRewardSetting::Read(const Json& document, AssetReader& reader) {
    GameRewardSetting catalogue;
    // The class, the JSON member name and the target list must agree in each call; a mismatched
    // class would reject every valid entry of that list.
    ReadList<CurrencyRewardSetting>(document, "CurrencyRewardSettings", reader, catalogue.CurrencyRewardSettings);
    ReadList<ShardRewardSetting>(document, "ShardRewardSettings", reader, catalogue.ShardRewardSettings);
    ReadList<ChestRewardSetting>(document, "ChestRewardSettings", reader, catalogue.ChestRewardSettings);
    ReadList<BoosterRewardSetting>(document, "BoosterRewardSettings", reader, catalogue.BoosterRewardSettings);
    ReadList<CharacterRewardSetting>(document, "CharacterRewardSettings", reader, catalogue.CharacterRewardSettings);
    return catalogue;
}

const ItemDataSO* ItemDataOfMapReward(const MapReward& reward);   // RewardSetting.cpp

const ItemDataSO* GameRewardSetting::GetItemDataSO(const MapReward& reward) { return ItemDataOfMapReward(reward); }

// Covers the same five kinds as GetRewardSetting. A new kind has to be added to both switches,
// because their default branches would quietly answer None and null.
InventoryType InventoryTypeOfReward(RewardType type) {
    switch (type) {
        case RewardType::Currency: return InventoryType::CurrencyItem;
        case RewardType::Shard: return InventoryType::ShardItem;
        case RewardType::Chest: return InventoryType::ChestItem;
        case RewardType::Booster: return InventoryType::BoosterItem;
        case RewardType::Character: return InventoryType::CharacterItem;
        default: return InventoryType::None;
    }
}

}  // namespace kuvo
