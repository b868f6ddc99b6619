#include "game/level/GameplayCollectData.h"

#include "game/core/settings/CharacterSetting.h"
#include "game/missions/MissionProgressHandler.h"

namespace kuvo {

void GameplayCollectData::InitializeCollectData(const CharacterSetting* setting, int levelID) {
    PlayerCharacterSetting = setting;
    LevelID = levelID;
}

void GameplayCollectData::SetCompletedData() const {
    const CharacterItemType character =
        PlayerCharacterSetting != nullptr ? PlayerCharacterSetting->GetCharacterItemType() : CharacterItemType::None;
    // Told the level that was won: by the time the win screen reports, the level number has
    // already moved on to the next one.
    MissionProgressHandler::AddCompletedLevel(CollectionType::Level, LevelID);
    MissionProgressHandler::AddCompletedLevelByCharacter(CollectionType::LevelByCharacter, character, LevelID);
    MissionProgressHandler::AddCollectedLevelByCharacter(CollectionType::LevelByCharacter, character, 1);
    SetCollectedData();
}

void GameplayCollectData::SetCollectedData() const {
    for (const auto& [type, count] : DictCollectedEnemy) MissionProgressHandler::AddCollected(type, count);
    for (const auto& [type, count] : DictCollectedBoss) MissionProgressHandler::AddCollected(type, count);
}

}  // namespace kuvo
