/*
 * Numbers the character items in three runs of four and names them for the shared enum templates.
 */
#pragma once
#include "game/core/types/EnumNames.h"

namespace kuvo {

// After None, each base name takes four successive values, so (value - 1) / 4 gives the run and
// (value - 1) % 4 the place in it: Grindle3 is 7, giving run 1 and place 2. A member inserted in
// the middle would break that pattern.
enum class CharacterItemType : int {
    None = 0,
    Vorla = 1,
    Vorla2 = 2,
    Vorla3 = 3,
    Vorla4 = 4,
    Grindle = 5,
    Grindle2 = 6,
    Grindle3 = 7,
    Grindle4 = 8,
    Kappo = 9,
    Kappo2 = 10,
    Kappo3 = 11,
    Kappo4 = 12
};

template <> struct EnumTable<CharacterItemType> {
    // The first name of each run carries no digit, so "Vorla1" parses to nothing.
    static constexpr std::array Entries{
        std::pair{CharacterItemType::None, std::string_view("None")},
        std::pair{CharacterItemType::Vorla, std::string_view("Vorla")},
        std::pair{CharacterItemType::Vorla2, std::string_view("Vorla2")},
        std::pair{CharacterItemType::Vorla3, std::string_view("Vorla3")},
        std::pair{CharacterItemType::Vorla4, std::string_view("Vorla4")},
        std::pair{CharacterItemType::Grindle, std::string_view("Grindle")},
        std::pair{CharacterItemType::Grindle2, std::string_view("Grindle2")},
        std::pair{CharacterItemType::Grindle3, std::string_view("Grindle3")},
        std::pair{CharacterItemType::Grindle4, std::string_view("Grindle4")},
        std::pair{CharacterItemType::Kappo, std::string_view("Kappo")},
        std::pair{CharacterItemType::Kappo2, std::string_view("Kappo2")},
        std::pair{CharacterItemType::Kappo3, std::string_view("Kappo3")},
        std::pair{CharacterItemType::Kappo4, std::string_view("Kappo4")}
    };
};

}  // namespace kuvo
