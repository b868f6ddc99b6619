/*
 * Fixes the number of each obstacle kind and holds the matching names, with the values running
 * from 0 to 11 without a gap.
 */
#pragma once
// Obstacle kinds of the map asset settings. Members 1..10 are our own names.
#include "game/core/types/EnumNames.h"

namespace kuvo {

// Variants of one kind sit next to each other: trees are 1 to 3, bushes 4 to 6, logs 7 and 8,
// rocks 9 to 11. Logs have two variants and the others three, so the kind can't be worked out by
// dividing by three.
enum class ObstacleTile : int {
    None = 0,
    TreeV1 = 1,
    TreeV2 = 2,
    TreeV3 = 3,
    BushV1 = 4,
    BushV2 = 5,
    BushV3 = 6,
    LogV1 = 7,
    LogV2 = 8,
    RockV1 = 9,
    RockV2 = 10,
    RockV3 = 11
};

template <> struct EnumTable<ObstacleTile> {
    static constexpr std::array Entries{
        std::pair{ObstacleTile::None, std::string_view("None")},
        std::pair{ObstacleTile::TreeV1, std::string_view("TreeV1")},
        std::pair{ObstacleTile::TreeV2, std::string_view("TreeV2")},
        std::pair{ObstacleTile::TreeV3, std::string_view("TreeV3")},
        std::pair{ObstacleTile::BushV1, std::string_view("BushV1")},
        std::pair{ObstacleTile::BushV2, std::string_view("BushV2")},
        std::pair{ObstacleTile::BushV3, std::string_view("BushV3")},
        std::pair{ObstacleTile::LogV1, std::string_view("LogV1")},
        std::pair{ObstacleTile::LogV2, std::string_view("LogV2")},
        std::pair{ObstacleTile::RockV1, std::string_view("RockV1")},
        std::pair{ObstacleTile::RockV2, std::string_view("RockV2")},
        std::pair{ObstacleTile::RockV3, std::string_view("RockV3")}
    };
};

}  // namespace kuvo
