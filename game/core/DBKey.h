#pragma once
// Keys of the preference-store records kept by DBController.
#include <string_view>

namespace kuvo {

struct DBKey {
    static constexpr std::string_view FREE_INITIALIZED = "FREE_INITIALIZED";
    static constexpr std::string_view MAP_SCROLLING = "MAP_SCROLLING";
    static constexpr std::string_view INVENTORY = "INVENTORY";
    static constexpr std::string_view DAILY_REWARD = "DAILY_REWARD";
    static constexpr std::string_view MISSION = "MISSION";
};

}  // namespace kuvo
