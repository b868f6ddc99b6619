/*
 * Numbers the pool kinds and pairs them with their names.
 */
#pragma once
// Kinds of object pools kept by PoolFactoryManager.
#include "game/core/types/EnumNames.h"

namespace kuvo {

// Zero is Tile, a real kind, so there is no "unset" value here. Enemy is 2 and Obstacle 3, the
// reverse of TileState, so a tile state can't be cast to a pool type.
enum class PoolType : int {
    Tile = 0,
    Player = 1,
    Enemy = 2,
    Obstacle = 3,
    Effect = 4,
    UI = 5,
    Item = 6,
    Other = 7
};

template <> struct EnumTable<PoolType> {
    static constexpr std::array Entries{
        std::pair{PoolType::Tile, std::string_view("Tile")},
        std::pair{PoolType::Player, std::string_view("Player")},
        std::pair{PoolType::Enemy, std::string_view("Enemy")},
        std::pair{PoolType::Obstacle, std::string_view("Obstacle")},
        std::pair{PoolType::Effect, std::string_view("Effect")},
        std::pair{PoolType::UI, std::string_view("UI")},
        std::pair{PoolType::Item, std::string_view("Item")},
        std::pair{PoolType::Other, std::string_view("Other")}
    };
};

}  // namespace kuvo
