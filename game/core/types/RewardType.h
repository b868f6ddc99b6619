/*
 * Numbers the reward kinds and pairs each with its name.
 */
#pragma once
#include "game/core/types/EnumNames.h"

namespace kuvo {

// EventItem is 6 here but 4 in InventoryType, where 6 is ChestItem; only None, Currency and
// Character have equal numbers in both.
enum class RewardType : int {
    None = 0,
    Currency = 1,
    Shard = 2,
    Chest = 3,
    Booster = 4,
    Character = 5,
    EventItem = 6
};

template <> struct EnumTable<RewardType> {
    static constexpr std::array Entries{
        std::pair{RewardType::None, std::string_view("None")},
        std::pair{RewardType::Currency, std::string_view("Currency")},
        std::pair{RewardType::Shard, std::string_view("Shard")},
        std::pair{RewardType::Chest, std::string_view("Chest")},
        std::pair{RewardType::Booster, std::string_view("Booster")},
        std::pair{RewardType::Character, std::string_view("Character")},
        std::pair{RewardType::EventItem, std::string_view("EventItem")}
    };
};

}  // namespace kuvo
