/*
 * Numbers the states of a tile and tables their names.
 */
#pragma once
#include "game/core/types/EnumNames.h"

namespace kuvo {

// Obstacle is 2 and Enemy 3, the other way round from PoolType.
enum class TileState : int {
    Empty = 0,
    Layer = 1,
    Obstacle = 2,
    Enemy = 3
};

template <> struct EnumTable<TileState> {
    static constexpr std::array Entries{
        std::pair{TileState::Empty, std::string_view("Empty")},
        std::pair{TileState::Layer, std::string_view("Layer")},
        std::pair{TileState::Obstacle, std::string_view("Obstacle")},
        std::pair{TileState::Enemy, std::string_view("Enemy")}
    };
};

}  // namespace kuvo
