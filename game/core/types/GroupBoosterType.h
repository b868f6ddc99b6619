/*
 * Numbers the group boosters and pairs each value with its exact spelling in a compile-time table.
 */
#pragma once
#include "game/core/types/EnumNames.h"

namespace kuvo {

enum class GroupBoosterType : int {
    None = 0,
    SpeedUp = 1,
    SizeUp = 2,
    Invulnerable = 3,
    GoThrough = 4,
    Break = 5,
    EatAll = 6,
    Navigation = 7
};

// The array length is deduced from the list, so an enumerator added above without a pair here
// still compiles but has no name in the table.
template <> struct EnumTable<GroupBoosterType> {
    static constexpr std::array Entries{
        std::pair{GroupBoosterType::None, std::string_view("None")},
        std::pair{GroupBoosterType::SpeedUp, std::string_view("SpeedUp")},
        std::pair{GroupBoosterType::SizeUp, std::string_view("SizeUp")},
        std::pair{GroupBoosterType::Invulnerable, std::string_view("Invulnerable")},
        std::pair{GroupBoosterType::GoThrough, std::string_view("GoThrough")},
        std::pair{GroupBoosterType::Break, std::string_view("Break")},
        std::pair{GroupBoosterType::EatAll, std::string_view("EatAll")},
        std::pair{GroupBoosterType::Navigation, std::string_view("Navigation")}
    };
};

}  // namespace kuvo
