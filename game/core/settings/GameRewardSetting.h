#pragma once
// The reward catalogue: one list per reward kind, in authored order.
#include "game/core/settings/MapReward.h"
#include "game/core/settings/RewardSetting.h"

#include <vector>

namespace kuvo {

class ItemDataSO;

class GameRewardSetting {
public:
    std::vector<std::unique_ptr<IRewardSetting>> CurrencyRewardSettings;
    std::vector<std::unique_ptr<IRewardSetting>> ShardRewardSettings;
    std::vector<std::unique_ptr<IRewardSetting>> ChestRewardSettings;
    std::vector<std::unique_ptr<IRewardSetting>> BoosterRewardSettings;
    std::vector<std::unique_ptr<IRewardSetting>> CharacterRewardSettings;

    // The first reward of the reward's kind whose item type equals the reward's parsed item type;
    // null for None, EventItem and unknown kinds, and when nothing matches. Logs nothing.
    const IRewardSetting* GetRewardSetting(const MapReward& reward) const;

    // The item catalogue's definition of a level reward's item, found through the data store's
    // item catalogue; null for kinds without an item list, without a store, or when the item is
    // missing (the catalogue logs what it can't find).
    static const ItemDataSO* GetItemDataSO(const MapReward& reward);

    static GameRewardSetting Read(const Json& document, AssetReader& reader);
};

// The inventory list that holds the items of a reward kind; None for None, EventItem and others.
InventoryType InventoryTypeOfReward(RewardType type);

}  // namespace kuvo
