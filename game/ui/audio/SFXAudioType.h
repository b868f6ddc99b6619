/*
 * Gives the sounds of the screens and the level fixed numbers from 0 to 13, with a compile-time
 * table that pairs each one with its name as text. The enum says which sound is meant; the table
 * holds the spellings for code that works on EnumTable.
 */
#pragma once
#include "game/core/types/EnumNames.h"

namespace kuvo {

// The named sounds of the screens and the level: buttons, popups, rewards, the level's start
// and end, the start board's text and a goal item's collection.
enum class SFXAudioType : int {
    // The numbers are written out, so adding or moving a line leaves the existing values as they
    // are. A new sound takes an unused number, the next being 14.
    Click = 0,
    Popup = 1,
    Play = 2,
    CollectReward = 3,
    ClaimReward = 4,
    CraftItem = 5,
    GetReward = 6,
    GameStart = 7,
    GameOver = 8,
    GameWin = 9,
    OpenChest = 10,
    TextShow = 11,
    StarImpact = 12,
    CollectFruit = 13
};

template <> struct EnumTable<SFXAudioType> {
    // The array takes its length from the list, fourteen pairs here. A new enumerator without a
    // pair still compiles and is simply absent from the table, so both lists change together.
    static constexpr std::array Entries{std::pair{SFXAudioType::Click, std::string_view("Click")},
                                        std::pair{SFXAudioType::Popup, std::string_view("Popup")},
                                        std::pair{SFXAudioType::Play, std::string_view("Play")},
                                        std::pair{SFXAudioType::CollectReward, std::string_view("CollectReward")},
                                        std::pair{SFXAudioType::ClaimReward, std::string_view("ClaimReward")},
                                        std::pair{SFXAudioType::CraftItem, std::string_view("CraftItem")},
                                        std::pair{SFXAudioType::GetReward, std::string_view("GetReward")},
                                        std::pair{SFXAudioType::GameStart, std::string_view("GameStart")},
                                        std::pair{SFXAudioType::GameOver, std::string_view("GameOver")},
                                        std::pair{SFXAudioType::GameWin, std::string_view("GameWin")},
                                        std::pair{SFXAudioType::OpenChest, std::string_view("OpenChest")},
                                        std::pair{SFXAudioType::TextShow, std::string_view("TextShow")},
                                        std::pair{SFXAudioType::StarImpact, std::string_view("StarImpact")},
                                        std::pair{SFXAudioType::CollectFruit, std::string_view("CollectFruit")}};
};

}  // namespace kuvo
