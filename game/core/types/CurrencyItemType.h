/*
 * Numbers the currencies and names them for text conversion.
 */
#pragma once
#include "game/core/types/EnumNames.h"

namespace kuvo {

// Real currencies start at 1, one higher than the matching EventId members: Star is 1 while
// CurrencyStar is 0, so a plain cast between the two enums lands on a different currency.
enum class CurrencyItemType : int {
    None = 0,
    Star = 1,
    Energy = 2,
    Gem = 3,
    Token = 4
};

template <> struct EnumTable<CurrencyItemType> {
    static constexpr std::array Entries{
        std::pair{CurrencyItemType::None, std::string_view("None")},
        std::pair{CurrencyItemType::Star, std::string_view("Star")},
        std::pair{CurrencyItemType::Energy, std::string_view("Energy")},
        std::pair{CurrencyItemType::Gem, std::string_view("Gem")},
        std::pair{CurrencyItemType::Token, std::string_view("Token")}
    };
};

}  // namespace kuvo
