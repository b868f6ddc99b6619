#pragma once
// The authored mission catalogue: mission types, their quests and each quest's requests.
#include "game/core/types/BossType.h"
#include "game/core/types/BoosterItemType.h"
#include "game/core/types/ChestItemType.h"
#include "game/core/types/CollectionType.h"
#include "game/core/types/CurrencyItemType.h"
#include "game/core/types/EnemyType.h"
#include "game/core/types/GroupCharacterType.h"
#include "game/core/types/MissionType.h"
#include "game/core/types/QuestType.h"
#include "game/core/records/PrizeData.h"
#include "game/core/records/MissionEnums.h"

#include <memory>
#include <string>
#include <vector>

namespace kuvo {

struct RequestData {
    int32_t RequestID = 0;
    int32_t RequestAmount = 0;      // target count; a level number for Complete quests
    int32_t TotalStarNeed = 0;      // stars the player must own for the request to be drawn
    bool EnableQuest = false;       // may be drawn for the day
    std::vector<PrizeData> LstPrize;
};

// One quest. Each kind answers the getter of its own collection subtype; asking another
// getter logs "Can't call ... here!" and answers None.
class QuestDataSO {
public:
    virtual ~QuestDataSO() = default;

    int32_t QuestID = 0;
    kuvo::MissionType MissionType = kuvo::MissionType::None;
    std::string QuestName;          // "*" is replaced by the request amount on screen
    bool ResetDaily = false;        // a Daily quest offered every day
    kuvo::QuestType QuestType = kuvo::QuestType::None;
    kuvo::CollectionType CollectionType = kuvo::CollectionType::None;
    std::vector<RequestData> LstRequest;

    virtual CollectionLoginType GetCollectionLoginType() const;
    virtual CollectionLevelType GetCollectionLevelType() const;
    virtual CurrencyItemType GetCollectionCurrencyType() const;
    virtual BoosterItemType GetCollectionBoosterType() const;
    virtual ChestItemType GetCollectionChestType() const;
    virtual GroupCharacterType GetCollectionGroupCharacterType() const;
    virtual BossType GetCollectionBossType() const;
    virtual EnemyType GetCollectionEnemyType() const;

    // First request with that id; a miss logs "Can't find RequestData at QuestID .. and RequestID ..".
    const RequestData* GetRequestDataSO(int32_t idRequest) const;
};

class LoginQuestDataSO final : public QuestDataSO {
public:
    CollectionLoginType LoginType = CollectionLoginType::None;
    CollectionLoginType GetCollectionLoginType() const override { return LoginType; }
};
class LevelQuestDataSO final : public QuestDataSO {
public:
    CollectionLevelType LevelType = CollectionLevelType::None;
    CollectionLevelType GetCollectionLevelType() const override { return LevelType; }
};
class CurrencyQuestDataSO final : public QuestDataSO {
public:
    CurrencyItemType CurrencyType = CurrencyItemType::None;
    CurrencyItemType GetCollectionCurrencyType() const override { return CurrencyType; }
};
class BoosterQuestDataSO final : public QuestDataSO {
public:
    BoosterItemType BoosterType = BoosterItemType::None;
    BoosterItemType GetCollectionBoosterType() const override { return BoosterType; }
};
class ChestQuestDataSO final : public QuestDataSO {
public:
    ChestItemType ChestType = ChestItemType::None;
    ChestItemType GetCollectionChestType() const override { return ChestType; }
};
// Serves Character and LevelByCharacter quests.
class CharacterQuestDataSO final : public QuestDataSO {
public:
    GroupCharacterType CharacterType = GroupCharacterType::None;
    GroupCharacterType GetCollectionGroupCharacterType() const override { return CharacterType; }
};
class EnemyQuestDataSO final : public QuestDataSO {
public:
    kuvo::EnemyType EnemyType = kuvo::EnemyType::None;
    kuvo::EnemyType GetCollectionEnemyType() const override { return EnemyType; }
};
class BossQuestDataSO final : public QuestDataSO {
public:
    kuvo::BossType BossType = kuvo::BossType::None;
    kuvo::BossType GetCollectionBossType() const override { return BossType; }
};

class MissionTypeDataSO {
public:
    kuvo::MissionType MissionType = kuvo::MissionType::None;
    std::vector<std::unique_ptr<QuestDataSO>> LstQuest;

    // First quest with that id; a miss logs "Can't find QuestDataSO with id: {1}".
    const QuestDataSO* GetQuestSO(int32_t id) const;
};

class MissionDataSO {
public:
    int32_t amountDailyRandom = 0;  // random daily quests drawn per day
    std::vector<MissionTypeDataSO> LstMission;

    // First entry of that type, or null without a message.
    const MissionTypeDataSO* GetMissionTypeSO(kuvo::MissionType type) const;
};

}  // namespace kuvo
