/*
 * Fixes the number of each creature and lists the matching names, so that the shared enum
 * templates can check, print and parse them.
 */
#pragma once
// The edible creatures placed on the level map. Members 2..19 are our own names.
#include "game/core/types/EnumNames.h"

namespace kuvo {

enum class EnemyType : int {
    None = 0,
    Carrot = 1,
    Tomato = 2,
    Eggplant = 3,
    Broccoli = 4,
    Corn = 5,
    Pumpkin = 6,
    Potato = 7,
    Onion = 8,
    Pepper = 9,
    Cucumber = 10,
    Mushroom = 11,
    Garlic = 12,
    Apple = 13,
    Banana = 14,
    Grape = 15,
    Strawberry = 16,
    Cherry = 17,
    Pineapple = 18,
    Watermelon = 19,
    PurpleBamboo = 20
};

// The primary EnumTable is only declared, so EnumName, EnumParse and EnumIsDefined compile for
// EnemyType only where this specialisation is visible; keeping it beside the enum ensures that.
template <> struct EnumTable<EnemyType> {
    // The array takes its length from the entries, so adding one changes no count, but each must
    // be a pair of the same two types. Names are tried before numbers: "20" fails against all 21
    // names, is then read as a decimal and gives PurpleBamboo, while "21" gives nothing.
    static constexpr std::array Entries{
        std::pair{EnemyType::None, std::string_view("None")},
        std::pair{EnemyType::Carrot, std::string_view("Carrot")},
        std::pair{EnemyType::Tomato, std::string_view("Tomato")},
        std::pair{EnemyType::Eggplant, std::string_view("Eggplant")},
        std::pair{EnemyType::Broccoli, std::string_view("Broccoli")},
        std::pair{EnemyType::Corn, std::string_view("Corn")},
        std::pair{EnemyType::Pumpkin, std::string_view("Pumpkin")},
        std::pair{EnemyType::Potato, std::string_view("Potato")},
        std::pair{EnemyType::Onion, std::string_view("Onion")},
        std::pair{EnemyType::Pepper, std::string_view("Pepper")},
        std::pair{EnemyType::Cucumber, std::string_view("Cucumber")},
        std::pair{EnemyType::Mushroom, std::string_view("Mushroom")},
        std::pair{EnemyType::Garlic, std::string_view("Garlic")},
        std::pair{EnemyType::Apple, std::string_view("Apple")},
        std::pair{EnemyType::Banana, std::string_view("Banana")},
        std::pair{EnemyType::Grape, std::string_view("Grape")},
        std::pair{EnemyType::Strawberry, std::string_view("Strawberry")},
        std::pair{EnemyType::Cherry, std::string_view("Cherry")},
        std::pair{EnemyType::Pineapple, std::string_view("Pineapple")},
        std::pair{EnemyType::Watermelon, std::string_view("Watermelon")},
        std::pair{EnemyType::PurpleBamboo, std::string_view("PurpleBamboo")}
    };
};

}  // namespace kuvo
