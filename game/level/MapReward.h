#pragma once
// One reward of a level's first clear: a kind, the item of that kind by member name, and how many.
#include "game/core/types/BoosterItemType.h"
#include "game/core/types/CharacterItemType.h"
#include "game/core/types/ChestItemType.h"
#include "game/core/types/CurrencyItemType.h"
#include "game/core/types/RewardType.h"
#include "game/core/types/ShardItemType.h"

#include <string>

namespace kuvo {

struct MapReward {
    RewardType rewardType = RewardType::None;
    std::string itemType;   // member name of the item enumeration of that kind
    int Amount = 0;

    // Each answers None unless rewardType is its kind and itemType parses (a member name, or a
    // decimal number taken as the raw value). Never throws.
    CurrencyItemType GetCurrencyType() const;
    ShardItemType GetShardItemType() const;
    ChestItemType GetChestItemType() const;
    BoosterItemType GetBoosterType() const;
    CharacterItemType GetCharacterItemType() const;
};

}  // namespace kuvo
