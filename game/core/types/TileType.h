/*
 * Numbers the tile types and tables their names.
 */
#pragma once
#include "game/core/types/EnumNames.h"

namespace kuvo {

// Land is 0, so it is also what a zero-initialised value means.
enum class TileType : int {
    Land = 0,
    Forest = 1,
    Volcano = 2
};

template <> struct EnumTable<TileType> {
    static constexpr std::array Entries{
        std::pair{TileType::Land, std::string_view("Land")},
        std::pair{TileType::Forest, std::string_view("Forest")},
        std::pair{TileType::Volcano, std::string_view("Volcano")}
    };
};

}  // namespace kuvo
