/*
 * Numbers the pages and ties each to the name used when it is written or read as text.
 */
#pragma once
// The pages of the home screen's navigation bar.
#include "game/core/types/EnumNames.h"

namespace kuvo {

enum class ContentType : int { None = 0, Shop = 1, Character = 2, Map = 3, Inventory = 4, Multiple = 5 };

template <> struct EnumTable<ContentType> {
    // EnumName of a value outside 0 to 5 finds no entry and answers an empty string_view rather
    // than failing.
    static constexpr std::array Entries{
        std::pair{ContentType::None, std::string_view("None")},
        std::pair{ContentType::Shop, std::string_view("Shop")},
        std::pair{ContentType::Character, std::string_view("Character")},
        std::pair{ContentType::Map, std::string_view("Map")},
        std::pair{ContentType::Inventory, std::string_view("Inventory")},
        std::pair{ContentType::Multiple, std::string_view("Multiple")}
    };
};

}  // namespace kuvo
