#pragma once
// Which of the three character kinds a character setting describes.
#include "game/core/types/EnumNames.h"

namespace kuvo {

enum class CharacterType : int { Player = 0, Enemy = 1, Boss = 2 };

template <> struct EnumTable<CharacterType> {
    static constexpr std::array Entries{
        std::pair{CharacterType::Player, std::string_view("Player")},
        std::pair{CharacterType::Enemy, std::string_view("Enemy")},
        std::pair{CharacterType::Boss, std::string_view("Boss")}
    };
};

}  // namespace kuvo
