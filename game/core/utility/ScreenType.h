/*
 * Numbers the screen shape classes and pairs them with their names.
 */
#pragma once
// Classes of screen shape, by width / height.
#include "game/core/types/EnumNames.h"

namespace kuvo {

// None is the last value, 7, and not 0, so a zero-initialised ScreenType is FullHDPlus.
// UtilityManager::GetScreenType takes None as "not measured yet", so its cache has to start as
// None explicitly.
enum class ScreenType : int { FullHDPlus = 0, FullHD = 1, HD = 2, Wide = 3, IPAD = 4, SuperWide = 5, Square = 6, None = 7 };

template <> struct EnumTable<ScreenType> {
    static constexpr std::array Entries{
        std::pair{ScreenType::FullHDPlus, std::string_view("FullHDPlus")},
        std::pair{ScreenType::FullHD, std::string_view("FullHD")},
        std::pair{ScreenType::HD, std::string_view("HD")},
        std::pair{ScreenType::Wide, std::string_view("Wide")},
        std::pair{ScreenType::IPAD, std::string_view("IPAD")},
        std::pair{ScreenType::SuperWide, std::string_view("SuperWide")},
        std::pair{ScreenType::Square, std::string_view("Square")},
        std::pair{ScreenType::None, std::string_view("None")}
    };
};

}  // namespace kuvo
