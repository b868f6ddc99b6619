/*
 * Numbers the random item kinds and tables their names.
 */
#pragma once
#include "game/core/types/EnumNames.h"

namespace kuvo {

// These numbers are separate from ShardItemType, where 1 and 2 stand for single named shards.
enum class RandomItemType : int {
    None = 0,
    RandomBoosterShard = 1,
    RandomCharacterShard = 2
};

template <> struct EnumTable<RandomItemType> {
    static constexpr std::array Entries{
        std::pair{RandomItemType::None, std::string_view("None")},
        std::pair{RandomItemType::RandomBoosterShard, std::string_view("RandomBoosterShard")},
        std::pair{RandomItemType::RandomCharacterShard, std::string_view("RandomCharacterShard")}
    };
};

}  // namespace kuvo
