#pragma once
// The keys of the seven records of the record store.
#include <array>
#include <string_view>

namespace kuvo::SaveLoadSystem::DataName {

inline constexpr std::string_view GAME_DB = "GAME_DB";
inline constexpr std::string_view PLAYER_DB = "PLAYER_DB";
inline constexpr std::string_view BOOSTER_DB = "BOOSTER_DB";
inline constexpr std::string_view ANALYTIC_DB = "ANALYTIC_DB";
inline constexpr std::string_view SHOP_DB = "SHOP_DB";
inline constexpr std::string_view TUTORIAL_DB = "TUTORIAL_DB";
inline constexpr std::string_view SETTING_DB = "SETTING_DB";

// The order in which the records are loaded at start-up.
inline constexpr std::array<std::string_view, 7> LOAD_ORDER{
    PLAYER_DB, BOOSTER_DB, SETTING_DB, GAME_DB, SHOP_DB, ANALYTIC_DB, TUTORIAL_DB};

}  // namespace kuvo::SaveLoadSystem::DataName
