/*
 * Names the phases of a popup and pairs each with its text for the shared enum name lookup.
 */
#pragma once
#include "game/core/types/EnumNames.h"

namespace kuvo {

enum class PopupState : int { None = 0, Initializing = 1, Showing = 2, Hiding = 3 };

// The table is kept by hand, so a state added to the enum needs its pair here.
template <> struct EnumTable<PopupState> {
    static constexpr std::array Entries{std::pair{PopupState::None, std::string_view("None")},
                                        std::pair{PopupState::Initializing, std::string_view("Initializing")},
                                        std::pair{PopupState::Showing, std::string_view("Showing")},
                                        std::pair{PopupState::Hiding, std::string_view("Hiding")}};
};

}  // namespace kuvo
