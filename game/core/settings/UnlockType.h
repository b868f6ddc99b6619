#pragma once
// How a playable character is obtained; stored for the character screens.
#include "game/core/types/EnumNames.h"

namespace kuvo {

enum class UnlockType : int { Free = 0, DailyReward = 1, Mission = 2, Purchase = 3 };

template <> struct EnumTable<UnlockType> {
    static constexpr std::array Entries{
        std::pair{UnlockType::Free, std::string_view("Free")},
        std::pair{UnlockType::DailyReward, std::string_view("DailyReward")},
        std::pair{UnlockType::Mission, std::string_view("Mission")},
        std::pair{UnlockType::Purchase, std::string_view("Purchase")}
    };
};

}  // namespace kuvo
