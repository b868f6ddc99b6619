/*
 * Numbers the animation states and gives each its text name for the EnumName and EnumParse
 * templates.
 */
#pragma once
// The animation states of a character.
#include "game/core/types/EnumNames.h"

namespace kuvo {

enum class AnimationType : int { Idle = 0, Walk = 1, Run = 2, Eat = 3, Scale = 4, Die = 5 };

template <> struct EnumTable<AnimationType> {
    // EnumParse also takes the raw number as text: "3" gives Eat, while "6" matches no entry and
    // gives nothing.
    static constexpr std::array Entries{
        std::pair{AnimationType::Idle, std::string_view("Idle")},
        std::pair{AnimationType::Walk, std::string_view("Walk")},
        std::pair{AnimationType::Run, std::string_view("Run")},
        std::pair{AnimationType::Eat, std::string_view("Eat")},
        std::pair{AnimationType::Scale, std::string_view("Scale")},
        std::pair{AnimationType::Die, std::string_view("Die")}
    };
};

}  // namespace kuvo
