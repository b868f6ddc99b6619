/*
 * Numbers the game states and maps them to and from text.
 */
#pragma once
#include "game/core/types/EnumNames.h"

namespace kuvo {

enum class GameState : int {
    None = 0,
    Start = 1,
    Pause = 2,
    Win = 3,
    Lose = 4
};

template <> struct EnumTable<GameState> {
    // Both forms lead to the same member: "3" and "Win" each parse to Win, for which EnumName
    // answers "Win".
    static constexpr std::array Entries{
        std::pair{GameState::None, std::string_view("None")},
        std::pair{GameState::Start, std::string_view("Start")},
        std::pair{GameState::Pause, std::string_view("Pause")},
        std::pair{GameState::Win, std::string_view("Win")},
        std::pair{GameState::Lose, std::string_view("Lose")}
    };
};

}  // namespace kuvo
