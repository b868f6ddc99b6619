/*
 * Gives the group characters fixed numbers and a compile-time table of their names.
 */
#pragma once
#include "game/core/types/EnumNames.h"

namespace kuvo {

enum class GroupCharacterType : int {
    None = 0,
    Vorla = 1,
    Grindle = 2,
    Kappo = 3
};

// Specializes EnumTable for this type; it must be visible before the first use of that
// specialization.
template <> struct EnumTable<GroupCharacterType> {
    static constexpr std::array Entries{
        std::pair{GroupCharacterType::None, std::string_view("None")},
        std::pair{GroupCharacterType::Vorla, std::string_view("Vorla")},
        std::pair{GroupCharacterType::Grindle, std::string_view("Grindle")},
        std::pair{GroupCharacterType::Kappo, std::string_view("Kappo")}
    };
};

}  // namespace kuvo
