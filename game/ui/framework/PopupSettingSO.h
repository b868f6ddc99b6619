#pragma once
// The authored animations of popups, read once from content/popup_settings.json. One settings
// entry describes one animation (how the content comes in and goes out, how long it takes, how
// far a move travels); several popups may share one, and the file names which popup kind uses
// which:
//
//   {
//     "PopupSettings": [
//       {"Name": "Pop", "ShowPopupType": "ZoomOut", "HidePopupType": "FadeIn", "AnimDuration": 0.25},
//       {"Name": "Slide", "ShowPopupType": "MoveToTop", "HidePopupType": "MoveToBottom",
//        "AnimDuration": 0.35, "OffsetX": 2000, "OffsetY": 1000}
//     ],
//     "Default": "Pop",
//     "Popups": {"AdBreakPopup": "Slide"}
//   }
//
// A kind the file doesn't name gets the "Default" entry. An entry without AnimDuration lasts the
// theme's PopupShow time. A missing or broken file, or a bad member, logs an error and leaves the
// built-in animation (a quarter-second zoom in and fade out) for whatever it couldn't give.
#include "game/core/content/AssetReader.h"
#include "game/core/types/PopupType.h"
#include "game/ui/framework/AnimPopupType.h"

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace kuvo {

class ContentValidator;

struct PopupSettingSO {
    static constexpr float MAX_DURATION = 5.0f;  // seconds; a longer animation reads as a hang

    std::string Name;
    AnimPopupType ShowPopupType = AnimPopupType::ZoomOut;
    AnimPopupType HidePopupType = AnimPopupType::FadeIn;
    float AnimDuration = 0.25f;  // seconds, both animations, [0, MAX_DURATION]
    float OffsetX = 2000.0f;     // travel of the left and right moves, canvas units
    float OffsetY = 1000.0f;     // travel of the top and bottom moves, canvas units
};

class PopupSettings {
public:
    static constexpr const char* FILE_NAME = "popup_settings.json";

    // The settings of a popup kind (the file's entry for it, else its default); never null.
    static std::shared_ptr<const PopupSettingSO> For(PopupType type);
    // Reads (again) from a folder's popup_settings.json. False when the file had problems.
    static bool Load(const std::filesystem::path& contentDir);
    // Forgets what was read; the next For reads the content folder's file again (tests).
    static void Reset();

    // Reads a document; every problem is recorded on the reader with its member path. Used by
    // Load and by the content check.
    struct Catalogue {
        std::vector<std::shared_ptr<const PopupSettingSO>> Entries;
        std::shared_ptr<const PopupSettingSO> Default;
        std::map<PopupType, std::shared_ptr<const PopupSettingSO>> ByKind;
    };
    static Catalogue Read(const Json& document, AssetReader& reader);

private:
    static Catalogue& Loaded();
};

// The content validator's "popup_settings" check: the file reads without problems.
std::vector<std::string> CheckPopupSettings(const std::filesystem::path& contentDir);
void AddPopupSettingsChecks(ContentValidator& validator);

}  // namespace kuvo
