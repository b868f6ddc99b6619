#pragma once
// One first-clear reward of a level: a reward kind, the name of an item member of that kind's
// enumeration, and an amount. Part of the level list's data.
#include "game/core/content/AssetReader.h"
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
    std::string itemType;   // member name (or decimal value) of the kind's item enumeration
    int Amount = 0;

    // Each answers the parsed item type when rewardType is its kind, else None; text that names no
    // member gives None. Never fails.
    CurrencyItemType GetCurrencyType() const;
    ShardItemType GetShardItemType() const;
    ChestItemType GetChestItemType() const;
    BoosterItemType GetBoosterType() const;
    CharacterItemType GetCharacterItemType() const;

    static MapReward Read(const Json& entry, AssetReader& reader);
};

// Item text as a member of E: the member name (case-sensitive, surrounding white space ignored), or
// a decimal number taken as the raw value even when no member has it; anything else gives None (0).
template <typename E> E ParseItemType(std::string_view text);

}  // namespace kuvo
