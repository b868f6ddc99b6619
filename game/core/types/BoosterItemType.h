/*
 * Gives the booster items fixed numbers and the names by which the shared enum templates print and
 * parse them.
 */
#pragma once
#include "game/core/types/EnumNames.h"

namespace kuvo {

enum class BoosterItemType : int {
    None = 0,
    Speeberry = 1,
    Mushize = 2,
    Starmortal = 3,
    Manghost = 4,
    Squareberry = 5,
    Banamerang = 6,
    Pumpshole = 7,
    Sunflow = 8,
    Wooway = 9,
    // Set far from the run 0 to 9, so the values are not contiguous: an array indexed by raw value
    // or a loop up to this member would cross 10 to 999, which EnumIsDefined rejects.
    AnyBooster = 1000
};

template <> struct EnumTable<BoosterItemType> {
    static constexpr std::array Entries{
        std::pair{BoosterItemType::None, std::string_view("None")},
        std::pair{BoosterItemType::Speeberry, std::string_view("Speeberry")},
        std::pair{BoosterItemType::Mushize, std::string_view("Mushize")},
        std::pair{BoosterItemType::Starmortal, std::string_view("Starmortal")},
        std::pair{BoosterItemType::Manghost, std::string_view("Manghost")},
        std::pair{BoosterItemType::Squareberry, std::string_view("Squareberry")},
        std::pair{BoosterItemType::Banamerang, std::string_view("Banamerang")},
        std::pair{BoosterItemType::Pumpshole, std::string_view("Pumpshole")},
        std::pair{BoosterItemType::Sunflow, std::string_view("Sunflow")},
        std::pair{BoosterItemType::Wooway, std::string_view("Wooway")},
        std::pair{BoosterItemType::AnyBooster, std::string_view("AnyBooster")}
    };
};

}  // namespace kuvo
