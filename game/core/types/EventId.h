/*
 * Numbers four currency events and gives their text names.
 */
#pragma once
#include "game/core/types/EnumNames.h"

namespace kuvo {

enum class EventId : int {
    // Zero is a real event, so it cannot stand for "no event"; EnumIsDefined answers true for it.
    CurrencyStar = 0,
    CurrencyEnergy = 1,
    CurrencyGem = 2,
    CurrencyToken = 3
};

template <> struct EnumTable<EventId> {
    static constexpr std::array Entries{
        std::pair{EventId::CurrencyStar, std::string_view("CurrencyStar")},
        std::pair{EventId::CurrencyEnergy, std::string_view("CurrencyEnergy")},
        std::pair{EventId::CurrencyGem, std::string_view("CurrencyGem")},
        std::pair{EventId::CurrencyToken, std::string_view("CurrencyToken")}
    };
};

}  // namespace kuvo
