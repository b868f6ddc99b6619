/*
 * Holds the single member None, which EnumParse finds from "None" or "0".
 */
#pragma once
#include "game/core/types/EnumNames.h"

namespace kuvo {

enum class EventItemType : int {
    None = 0
};

template <> struct EnumTable<EventItemType> {
    static constexpr std::array Entries{
        std::pair{EventItemType::None, std::string_view("None")}
    };
};

}  // namespace kuvo
