#pragma once
// The sections of the shop page, which other screens open directly (a currency chip, the
// booster options' "no more" choice).
#include "game/core/types/EnumNames.h"

namespace kuvo {

enum class ShopType : int { None = 0, Gem = 1, Energy = 2, Chest = 3, Package = 4 };

template <> struct EnumTable<ShopType> {
    static constexpr std::array Entries{
        std::pair{ShopType::None, std::string_view("None")}, std::pair{ShopType::Gem, std::string_view("Gem")},
        std::pair{ShopType::Energy, std::string_view("Energy")}, std::pair{ShopType::Chest, std::string_view("Chest")},
        std::pair{ShopType::Package, std::string_view("Package")}};
};

}  // namespace kuvo
