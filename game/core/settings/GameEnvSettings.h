#pragma once
// Rules that depend on the level rather than on a character: stars from the time left,
// the booster-slot unlock levels, the tutorial levels and the ad display times.
#include "game/core/content/AssetReader.h"
#include "game/core/types/AdType.h"

#include <functional>
#include <vector>

namespace kuvo {

class GameEnvSettings {
public:
    struct LevelStarSetting {
        float Rate = 0.0f;   // share of the level's total time left, usually in [0, 1]
        int Star = 0;        // stars this threshold earns
    };
    struct LevelSlotUnlockSetting {
        int LevelID = 0;     // level number
        int SlotIndex = 0;   // unlocked-slot count once that level is reached
    };
    struct TutorialLevel {
        int LevelID = 0;
        int Step = 0;        // tutorial step played on that level
        int MaxSubStep = 0;  // sub-steps of that step
    };
    struct AdDisplayConfig {
        AdType adType = AdType::Banner;
        float ShowTime = 0.0f;   // seconds
    };

    std::vector<LevelStarSetting> levelStarSettings;
    std::vector<LevelSlotUnlockSetting> LevelSlotBoosterUnlocks;
    std::vector<TutorialLevel> TutorialLevels;
    std::vector<AdDisplayConfig> AdDisplayConfigs;

    // Stars for `gametime` seconds left of `mapTime`: scanning from the last threshold, the first
    // whose Rate the ratio reaches (inclusive); none reached (or a NaN ratio) gives the first entry's
    // Star. An infinite ratio reaches the last entry. 0 with an error logged when there are no thresholds.
    int GetLevelStar(float gametime, float mapTime) const;
    // Calls `unlockBoosterSlot(SlotIndex)` for every entry whose LevelID <= levelID, in authored
    // order (the booster record raises its count and saves on each call).
    void CheckUnlockSlot(int levelID, const std::function<void(int slotIndex)>& unlockBoosterSlot) const;
    bool IsTutorialLevel(int levelID) const;
    const TutorialLevel* GetTutorialLevel(int step) const;   // first with that Step, or null
    // Largest tutorial LevelID; 0 with an error logged when there are none.
    int GetMaxTutorialLevel() const;

    static GameEnvSettings Read(const Json& document, AssetReader& reader);
};

}  // namespace kuvo
