/*
 * Names three border tiles and lets EnumParse read them from text.
 */
#pragma once
#include "game/core/types/EnumNames.h"

namespace kuvo {

// Zero is a real tile here: a value-initialised BorderTile is Land.
enum class BorderTile : int {
    Land = 0,
    Forest = 1,
    Volcano = 2
};

template <> struct EnumTable<BorderTile> {
    static constexpr std::array Entries{
        std::pair{BorderTile::Land, std::string_view("Land")},
        std::pair{BorderTile::Forest, std::string_view("Forest")},
        std::pair{BorderTile::Volcano, std::string_view("Volcano")}
    };
};

}  // namespace kuvo
