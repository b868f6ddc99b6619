/*
 * Numbers the kinds of collection and holds their text names for conversion both ways.
 */
#pragma once
#include "game/core/types/EnumNames.h"

namespace kuvo {

enum class CollectionType : int {
    // None has a table entry like the rest, so EnumIsDefined answers true for it; code that needs
    // a real kind must test for None separately.
    None = 0,
    Login = 1,
    Currency = 2,
    Booster = 3,
    Chest = 4,
    Character = 5,
    Level = 6,
    // EnumParse compares whole names, so the text "Level" gives 6 and not this member, although
    // both begin with the same letters.
    LevelByCharacter = 7,
    Enemy = 8,
    Boss = 9
};

template <> struct EnumTable<CollectionType> {
    static constexpr std::array Entries{
        std::pair{CollectionType::None, std::string_view("None")},
        std::pair{CollectionType::Login, std::string_view("Login")},
        std::pair{CollectionType::Currency, std::string_view("Currency")},
        std::pair{CollectionType::Booster, std::string_view("Booster")},
        std::pair{CollectionType::Chest, std::string_view("Chest")},
        std::pair{CollectionType::Character, std::string_view("Character")},
        std::pair{CollectionType::Level, std::string_view("Level")},
        std::pair{CollectionType::LevelByCharacter, std::string_view("LevelByCharacter")},
        std::pair{CollectionType::Enemy, std::string_view("Enemy")},
        std::pair{CollectionType::Boss, std::string_view("Boss")}
    };
};

}  // namespace kuvo
