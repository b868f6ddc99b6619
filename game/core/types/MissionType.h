/*
 * Numbers the mission kinds and pairs each with its name in a constant table.
 */
#pragma once
#include "game/core/types/EnumNames.h"

namespace kuvo {

enum class MissionType : int {
    None = 0,
    Daily = 1,
    Main = 2,
    Achievement = 3,
    StarChest = 4
};

template <> struct EnumTable<MissionType> {
    // Each name is wrapped in string_view because a bare literal in one entry would give that pair
    // a different type and break the array's deduction.
    static constexpr std::array Entries{
        std::pair{MissionType::None, std::string_view("None")},
        std::pair{MissionType::Daily, std::string_view("Daily")},
        std::pair{MissionType::Main, std::string_view("Main")},
        std::pair{MissionType::Achievement, std::string_view("Achievement")},
        std::pair{MissionType::StarChest, std::string_view("StarChest")}
    };
};

}  // namespace kuvo
