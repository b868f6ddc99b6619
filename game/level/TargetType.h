#pragma once
// What kind of creature a level goal counts.
#include "game/core/types/EnumNames.h"

namespace kuvo {

enum class TargetType : int {
    Enemy = 0,
    Boss = 1
};

template <> struct EnumTable<TargetType> {
    static constexpr std::array Entries{
        std::pair{TargetType::Enemy, std::string_view("Enemy")},
        std::pair{TargetType::Boss, std::string_view("Boss")}
    };
};

}  // namespace kuvo
