/*
 * Numbers the kinds of inventory entry and lists their names at compile time.
 */
#pragma once
#include "game/core/types/EnumNames.h"

namespace kuvo {

// The numbers don't line up with RewardType, where Shard is 2, Chest 3 and Booster 4, against 3, 6
// and 2 here, so converting between the two needs a mapping by kind and not a cast.
enum class InventoryType : int {
    None = 0,
    CurrencyItem = 1,
    BoosterItem = 2,
    ShardItem = 3,
    EventItem = 4,
    CharacterItem = 5,
    ChestItem = 6,
    RandomItem = 7
};

template <> struct EnumTable<InventoryType> {
    static constexpr std::array Entries{
        std::pair{InventoryType::None, std::string_view("None")},
        std::pair{InventoryType::CurrencyItem, std::string_view("CurrencyItem")},
        std::pair{InventoryType::BoosterItem, std::string_view("BoosterItem")},
        std::pair{InventoryType::ShardItem, std::string_view("ShardItem")},
        std::pair{InventoryType::EventItem, std::string_view("EventItem")},
        std::pair{InventoryType::CharacterItem, std::string_view("CharacterItem")},
        std::pair{InventoryType::ChestItem, std::string_view("ChestItem")},
        std::pair{InventoryType::RandomItem, std::string_view("RandomItem")}
    };
};

}  // namespace kuvo
