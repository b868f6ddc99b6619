/*
 * Numbers the chest kinds and maps them to and from text.
 */
#pragma once
#include "game/core/types/EnumNames.h"

namespace kuvo {

enum class ChestItemType : int {
    None = 0,
    Common = 1,
    Rare = 2,
    Epic = 3,
    Legendary = 4,
    Secret = 5,
    Mystery = 6
};

template <> struct EnumTable<ChestItemType> {
    // Names are compared exactly once outer white space is trimmed: " Epic " gives Epic, "epic"
    // gives nothing, and "3" gives Epic through its raw value.
    static constexpr std::array Entries{
        std::pair{ChestItemType::None, std::string_view("None")},
        std::pair{ChestItemType::Common, std::string_view("Common")},
        std::pair{ChestItemType::Rare, std::string_view("Rare")},
        std::pair{ChestItemType::Epic, std::string_view("Epic")},
        std::pair{ChestItemType::Legendary, std::string_view("Legendary")},
        std::pair{ChestItemType::Secret, std::string_view("Secret")},
        std::pair{ChestItemType::Mystery, std::string_view("Mystery")}
    };
};

}  // namespace kuvo
