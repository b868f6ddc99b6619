/*
 * Numbers the tile layer kinds and tables their names.
 */
#pragma once
#include "game/core/types/EnumNames.h"

namespace kuvo {

// There is no None member, so a zero-initialised LayerType is Tile.
enum class LayerType : int {
    Tile = 0,
    Breakable = 1,
    Persistent = 2
};

template <> struct EnumTable<LayerType> {
    static constexpr std::array Entries{
        std::pair{LayerType::Tile, std::string_view("Tile")},
        std::pair{LayerType::Breakable, std::string_view("Breakable")},
        std::pair{LayerType::Persistent, std::string_view("Persistent")}
    };
};

}  // namespace kuvo
