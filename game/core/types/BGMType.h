/*
 * Numbers five BGM choices and supplies the table that turns them into text and back.
 */
#pragma once
#include "game/core/types/EnumNames.h"

namespace kuvo {

// There is no None member, so a value-initialised BGMType is Menu.
enum class BGMType : int {
    Menu = 0,
    Default = 1,
    Adventure = 2,
    Battle = 3,
    Boss = 4
};

template <> struct EnumTable<BGMType> {
    static constexpr std::array Entries{
        std::pair{BGMType::Menu, std::string_view("Menu")},
        std::pair{BGMType::Default, std::string_view("Default")},
        std::pair{BGMType::Adventure, std::string_view("Adventure")},
        std::pair{BGMType::Battle, std::string_view("Battle")},
        std::pair{BGMType::Boss, std::string_view("Boss")}
    };
};

}  // namespace kuvo
