#pragma once
// Kinds of ads; the spellings "Interstial" are the stored names.
#include "game/core/types/EnumNames.h"

namespace kuvo {

enum class AdType : int { Banner = 0, Interstial = 1, Reward = 2, InterstialReward = 3 };

template <> struct EnumTable<AdType> {
    static constexpr std::array Entries{
        std::pair{AdType::Banner, std::string_view("Banner")},
        std::pair{AdType::Interstial, std::string_view("Interstial")},
        std::pair{AdType::Reward, std::string_view("Reward")},
        std::pair{AdType::InterstialReward, std::string_view("InterstialReward")}
    };
};

}  // namespace kuvo
