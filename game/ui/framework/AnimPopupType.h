/*
 * Names the ways a popup's content can move, zoom or fade, with a table of the names as text. One
 * value can serve both a show and a hide, which play it in opposite directions.
 */
#pragma once
// How a popup's content comes and goes (the show and hide animations of its settings).
#include "game/core/types/EnumNames.h"

namespace kuvo {

enum class AnimPopupType : int {
    // None doesn't mean no motion: Popup has no case for it, so it falls to the default and fades.
    None = 0,
    MoveToTop = 1,
    MoveToBottom = 2,
    MoveToLeft = 3,
    MoveToRight = 4,
    ZoomIn = 5,
    ZoomOut = 6,
    FadeIn = 7
};

template <> struct EnumTable<AnimPopupType> {
    // One pair for each of the eight values, kept in step by hand.
    static constexpr std::array Entries{std::pair{AnimPopupType::None, std::string_view("None")},
                                        std::pair{AnimPopupType::MoveToTop, std::string_view("MoveToTop")},
                                        std::pair{AnimPopupType::MoveToBottom, std::string_view("MoveToBottom")},
                                        std::pair{AnimPopupType::MoveToLeft, std::string_view("MoveToLeft")},
                                        std::pair{AnimPopupType::MoveToRight, std::string_view("MoveToRight")},
                                        std::pair{AnimPopupType::ZoomIn, std::string_view("ZoomIn")},
                                        std::pair{AnimPopupType::ZoomOut, std::string_view("ZoomOut")},
                                        std::pair{AnimPopupType::FadeIn, std::string_view("FadeIn")}};
};

}  // namespace kuvo
