#pragma once
#include "game/core/types/EnumNames.h"

namespace kuvo {

// Where a tutorial story shows; the spot's index among the manager's story spots is the value less one.
enum class StorySpot : int { None = 0, Top = 1, Bottom = 2, Center = 3, Popup = 4 };

template <> struct EnumTable<StorySpot> {
    static constexpr std::array Entries{std::pair{StorySpot::None, std::string_view("None")},
                                        std::pair{StorySpot::Top, std::string_view("Top")},
                                        std::pair{StorySpot::Bottom, std::string_view("Bottom")},
                                        std::pair{StorySpot::Center, std::string_view("Center")},
                                        std::pair{StorySpot::Popup, std::string_view("Popup")}};
};

}  // namespace kuvo
