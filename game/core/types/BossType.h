/*
 * Pairs each boss with its number and text, so either form can be parsed back to the member.
 */
#pragma once
// The bosses of the level map. Members 3..6 are our own names.
#include "game/core/types/EnumNames.h"

namespace kuvo {

enum class BossType : int {
    None = 0,
    RadishTurtle = 1,
    Boar = 2,
    LemonOctopus = 3,
    PeachFrog = 4,
    KiwiHedgehog = 5,
    ChiliScorpion = 6,
    VolcanoCrab = 7
};

template <> struct EnumTable<BossType> {
    // A member left out of this list would still compile, but EnumName would answer empty text for
    // it, EnumIsDefined false and EnumParse nothing; a new boss therefore needs an entry here as
    // well as a number above.
    static constexpr std::array Entries{
        std::pair{BossType::None, std::string_view("None")},
        std::pair{BossType::RadishTurtle, std::string_view("RadishTurtle")},
        std::pair{BossType::Boar, std::string_view("Boar")},
        std::pair{BossType::LemonOctopus, std::string_view("LemonOctopus")},
        std::pair{BossType::PeachFrog, std::string_view("PeachFrog")},
        std::pair{BossType::KiwiHedgehog, std::string_view("KiwiHedgehog")},
        std::pair{BossType::ChiliScorpion, std::string_view("ChiliScorpion")},
        std::pair{BossType::VolcanoCrab, std::string_view("VolcanoCrab")}
    };
};

}  // namespace kuvo
