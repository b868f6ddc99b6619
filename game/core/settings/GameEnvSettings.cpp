#include "game/core/settings/GameEnvSettings.h"

#include "engine/core/Debug.h"

#include <algorithm>

namespace kuvo {

int GameEnvSettings::GetLevelStar(float gametime, float mapTime) const {
    if (levelStarSettings.empty()) {
        engine::Debug::LogError("Can't find level star settings: the list is empty");
        return 0;
    }
    const float ratio = gametime / mapTime;   // 0/0 is NaN and reaches nothing; x/0 is +inf
    for (auto it = levelStarSettings.rbegin(); it != levelStarSettings.rend(); ++it)
        if (ratio >= it->Rate) return it->Star;
    return levelStarSettings.front().Star;
}

void GameEnvSettings::CheckUnlockSlot(int levelID, const std::function<void(int)>& unlockBoosterSlot) const {
    if (!unlockBoosterSlot) return;
    for (const LevelSlotUnlockSetting& entry : LevelSlotBoosterUnlocks)
        if (entry.LevelID <= levelID) unlockBoosterSlot(entry.SlotIndex);
}

bool GameEnvSettings::IsTutorialLevel(int levelID) const {
    return std::any_of(TutorialLevels.begin(), TutorialLevels.end(),
                       [levelID](const TutorialLevel& t) { return t.LevelID == levelID; });
}

const GameEnvSettings::TutorialLevel* GameEnvSettings::GetTutorialLevel(int step) const {
    for (const TutorialLevel& t : TutorialLevels)
        if (t.Step == step) return &t;
    return nullptr;
}

int GameEnvSettings::GetMaxTutorialLevel() const {
    if (TutorialLevels.empty()) {
        engine::Debug::LogError("Can't find tutorial levels: the list is empty");
        return 0;
    }
    return std::max_element(TutorialLevels.begin(), TutorialLevels.end(),
                            [](const TutorialLevel& a, const TutorialLevel& b) { return a.LevelID < b.LevelID; })
        ->LevelID;
}

GameEnvSettings GameEnvSettings::Read(const Json& document, AssetReader& reader) {
    GameEnvSettings env;
    reader.ForEach(document, "levelStarSettings", [&](const Json& e) {
        env.levelStarSettings.push_back({reader.ReadFloat(e, "Rate", 0.0f), reader.ReadInt(e, "Star", 0)});
    });
    reader.ForEach(document, "LevelSlotBoosterUnlocks", [&](const Json& e) {
        env.LevelSlotBoosterUnlocks.push_back({reader.ReadInt(e, "LevelID", 0), reader.ReadInt(e, "SlotIndex", 0)});
    });
    reader.ForEach(document, "TutorialLevels", [&](const Json& e) {
        env.TutorialLevels.push_back(
            {reader.ReadInt(e, "LevelID", 0), reader.ReadInt(e, "Step", 0), reader.ReadInt(e, "MaxSubStep", 0)});
    });
    reader.ForEach(document, "AdDisplayConfigs", [&](const Json& e) {
        env.AdDisplayConfigs.push_back({reader.ReadEnum(e, "adType", AdType::Banner), reader.ReadFloat(e, "ShowTime", 0.0f)});
    });
    return env;
}

}  // namespace kuvo
