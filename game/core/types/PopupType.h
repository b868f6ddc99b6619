/*
 * Numbers the popups from None at 0 to RewardAdTimePopup at 20 and keeps a compile-time list of
 * their names, in the same order as the values.
 */
#pragma once
#include "game/core/types/EnumNames.h"

namespace kuvo {

// The values are explicit, so reordering the lines changes no number. Renumbering to fit a popup
// into the middle would change the meaning of any number already kept outside the code.
enum class PopupType : int {
    None = 0,
    SettingPopup = 1,
    LevelMapPopup = 2,
    BoosterOptionPopup = 3,
    LevelPlayPopup = 4,
    NoEnergyPopup = 5,
    ShopPopup = 6,
    MissionPopup = 7,
    DailyRewardPopup = 8,
    OpenChestPopup = 9,
    RatePopup = 10,
    LevelFailPopup = 11,
    LevelCompletePopup = 12,
    NotificationPopup = 13,
    ConfirmPopup = 14,
    PausePopup = 15,
    SkinPopup = 16,
    ClaimRewardPopup = 17,
    StarChestPopup = 18,
    AdBreakPopup = 19,
    RewardAdTimePopup = 20
};

// The pairs stand in value order without gaps, so the entry at index n describes value n:
// Entries[9] is OpenChestPopup. A lookup by index would break if a pair were moved; one that
// compares the first member would not.
template <> struct EnumTable<PopupType> {
    // The views point at string literals, which live for the whole run, so a name taken from here
    // stays valid.
    static constexpr std::array Entries{
        std::pair{PopupType::None, std::string_view("None")},
        std::pair{PopupType::SettingPopup, std::string_view("SettingPopup")},
        std::pair{PopupType::LevelMapPopup, std::string_view("LevelMapPopup")},
        std::pair{PopupType::BoosterOptionPopup, std::string_view("BoosterOptionPopup")},
        std::pair{PopupType::LevelPlayPopup, std::string_view("LevelPlayPopup")},
        std::pair{PopupType::NoEnergyPopup, std::string_view("NoEnergyPopup")},
        std::pair{PopupType::ShopPopup, std::string_view("ShopPopup")},
        std::pair{PopupType::MissionPopup, std::string_view("MissionPopup")},
        std::pair{PopupType::DailyRewardPopup, std::string_view("DailyRewardPopup")},
        std::pair{PopupType::OpenChestPopup, std::string_view("OpenChestPopup")},
        std::pair{PopupType::RatePopup, std::string_view("RatePopup")},
        std::pair{PopupType::LevelFailPopup, std::string_view("LevelFailPopup")},
        std::pair{PopupType::LevelCompletePopup, std::string_view("LevelCompletePopup")},
        std::pair{PopupType::NotificationPopup, std::string_view("NotificationPopup")},
        std::pair{PopupType::ConfirmPopup, std::string_view("ConfirmPopup")},
        std::pair{PopupType::PausePopup, std::string_view("PausePopup")},
        std::pair{PopupType::SkinPopup, std::string_view("SkinPopup")},
        std::pair{PopupType::ClaimRewardPopup, std::string_view("ClaimRewardPopup")},
        std::pair{PopupType::StarChestPopup, std::string_view("StarChestPopup")},
        std::pair{PopupType::AdBreakPopup, std::string_view("AdBreakPopup")},
        std::pair{PopupType::RewardAdTimePopup, std::string_view("RewardAdTimePopup")}
    };
};

}  // namespace kuvo
