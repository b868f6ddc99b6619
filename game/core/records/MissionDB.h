#pragma once
// The mission record, stored under "MISSION". Progress is kept in counters keyed by
// (QuestType, CollectionType, one subtype), shared by every quest of that key: the daily list
// serves Daily quests and is emptied each new UTC day; the total list serves Main, Achievement
// and StarChest quests and only grows. Lists are std::deque and only appended to (or replaced
// whole by the daily reset), so a counter reference stays valid across later lookups.
#include "game/core/records/MissionDataSO.h"
#include "game/core/records/RecordOwner.h"

#include <cstdint>
#include <deque>

namespace kuvo {

// The key of a progress counter. Only the subtype field of `CollectionType` takes part in
// matching: Character and LevelByCharacter both use `CharacterType` (the character group).
struct ProgressKey {
    kuvo::QuestType QuestType = kuvo::QuestType::None;
    kuvo::CollectionType CollectionType = kuvo::CollectionType::None;
    CollectionLoginType LoginType = CollectionLoginType::None;
    CollectionLevelType LevelType = CollectionLevelType::None;
    CurrencyItemType CurrencyType = CurrencyItemType::None;
    BoosterItemType BoosterType = BoosterItemType::None;
    ChestItemType ChestType = ChestItemType::None;
    GroupCharacterType CharacterType = GroupCharacterType::None;
    kuvo::EnemyType EnemyType = kuvo::EnemyType::None;
    kuvo::BossType BossType = kuvo::BossType::None;

    // The key of a quest asset: its subtype read through the getter of `collection`.
    static ProgressKey FromQuest(kuvo::QuestType quest, kuvo::CollectionType collection, const QuestDataSO& asset);
};

struct RequestDB {
    RequestDB() = default;
    RequestDB(int32_t requestID, bool claimed) : RequestID(requestID), Claimed(claimed) {}
    int32_t RequestID = 0;
    bool Claimed = false;

    template <class Self, class V> static void Describe(Self& self, V& v) {
        v("RequestID", self.RequestID);
        v("Claimed", self.Claimed);
    }
};

// The subtype fields of a quest or a counter, in stored order.
template <class Self, class V> void DescribeSubtypes(Self& self, V& v) {
    v("LoginType", self.LoginType);
    v("LevelType", self.LevelType);
    v("CurrencyType", self.CurrencyType);
    v("BoosterType", self.BoosterType);
    v("ChestType", self.ChestType);
    v("CharacterType", self.CharacterType);
    v("EnemyType", self.EnemyType);
    v("BossType", self.BossType);
}

// One counter. Fields after CollectionType: only the subtype of its collection type is set.
struct ProgressQuestDB {
    int32_t Progress = 0;
    kuvo::QuestType QuestType = kuvo::QuestType::None;
    kuvo::CollectionType CollectionType = kuvo::CollectionType::None;
    CollectionLoginType LoginType = CollectionLoginType::None;
    CollectionLevelType LevelType = CollectionLevelType::None;
    CurrencyItemType CurrencyType = CurrencyItemType::None;
    BoosterItemType BoosterType = BoosterItemType::None;
    ChestItemType ChestType = ChestItemType::None;
    GroupCharacterType CharacterType = GroupCharacterType::None;
    kuvo::EnemyType EnemyType = kuvo::EnemyType::None;
    kuvo::BossType BossType = kuvo::BossType::None;

    ProgressQuestDB() = default;
    // Sets Progress, the two types and only the subtype of the key's collection type; logs
    // "Why go here?!!" for collection type None.
    ProgressQuestDB(int32_t progress, const ProgressKey& key);
    bool Matches(const ProgressKey& key) const;

    template <class Self, class V> static void Describe(Self& self, V& v) {
        v("Progress", self.Progress);
        v("QuestType", self.QuestType);
        v("CollectionType", self.CollectionType);
        DescribeSubtypes(self, v);
    }
};

// The player's copy of one quest.
struct QuestDB {
    int32_t QuestID = 0;
    kuvo::QuestType QuestType = kuvo::QuestType::None;
    kuvo::CollectionType CollectionType = kuvo::CollectionType::None;
    std::deque<RequestDB> LstRequest;   // worked through in list order
    CollectionLoginType LoginType = CollectionLoginType::None;
    CollectionLevelType LevelType = CollectionLevelType::None;
    CurrencyItemType CurrencyType = CurrencyItemType::None;
    BoosterItemType BoosterType = BoosterItemType::None;
    ChestItemType ChestType = ChestItemType::None;
    GroupCharacterType CharacterType = GroupCharacterType::None;
    kuvo::EnemyType EnemyType = kuvo::EnemyType::None;
    kuvo::BossType BossType = kuvo::BossType::None;

    QuestDB() = default;
    // Copies the ids and the one subtype of the asset's own collection type; an asset with
    // collection type None logs "Why go here?!!" and leaves the subtypes None.
    QuestDB(int32_t questID, kuvo::QuestType questType, kuvo::CollectionType collectionType,
            const QuestDataSO& questDataSO);

    // First unclaimed request; the last one when all are claimed; null for an empty list.
    RequestDB* GetCurrentRequestDB();
    // First request with that id; a miss logs "Can't find RequestDB with id: {0}".
    RequestDB* GetRequestDB(int32_t idRequest);

    template <class Self, class V> static void Describe(Self& self, V& v) {
        v("QuestID", self.QuestID);
        v("QuestType", self.QuestType);
        v("CollectionType", self.CollectionType);
        v("LstRequest", self.LstRequest);
        DescribeSubtypes(self, v);
    }
};

struct MissionTypeDB {
    MissionTypeDB() = default;
    explicit MissionTypeDB(kuvo::MissionType type) : MissionType(type) {}
    kuvo::MissionType MissionType = kuvo::MissionType::None;
    std::deque<QuestDB> LstQuest;

    // First quest with that id; a miss logs "Can't find QuestDB in {type} - Quest {id}".
    QuestDB* GetQuestDB(int32_t idQuest);

    template <class Self, class V> static void Describe(Self& self, V& v) {
        v("MissionType", self.MissionType);
        v("LstQuest", self.LstQuest);
    }
};

class MissionDB {
public:
    int64_t Ticks = 0;                          // UTC ticks of the last daily reset
    std::deque<MissionTypeDB> LstMissionTypeDB;
    std::deque<ProgressQuestDB> LstDailyProgressDB;
    std::deque<ProgressQuestDB> LstTotalProgressDB;

    // Hands the whole record to the MISSION setter of the store holding it, which writes it.
    void Save();
    // The store holding this record: its catalogue, the player's stars, the day's check; set by the store.
    void SetOwner(const RecordOwnerLink& store) { owner.Rebind(store); }

    // The counter of a quest asset's key in the list serving `missionType`, created at 0 when
    // missing. Saves on every call. Null, without saving, for mission type None.
    ProgressQuestDB* GetProgressDB(kuvo::MissionType missionType, kuvo::QuestType questType,
                                   kuvo::CollectionType collectionType, const QuestDataSO& questDataSO);

    // Counts progress for a key into the daily and total lists and saves. Callers pass None for
    // every subtype but the one of `collectionType`. The boss argument comes before the enemy one.
    void AddProgressDB(int32_t newProgress, kuvo::QuestType questType, kuvo::CollectionType collectionType,
                       CollectionLoginType login, CollectionLevelType level, CurrencyItemType currency,
                       BoosterItemType booster, ChestItemType chest, GroupCharacterType character,
                       kuvo::BossType boss, kuvo::EnemyType enemy);
    // The same with the key spelt as one struct.
    void AddProgress(int32_t newProgress, const ProgressKey& key);

    // The entry of a type, built from the catalogue on first use (Daily with a daily selection)
    // and appended without saving. Null when the store has no mission catalogue.
    MissionTypeDB* GetMissionTypeDB(kuvo::MissionType type);
    // The entry of a type already in the record, or null; never builds.
    MissionTypeDB* FindMissionTypeDB(kuvo::MissionType type);

    // Whether a request of that type can be claimed now (runs the new-day check first).
    bool OnCheckClaimMission(kuvo::MissionType missionType);
    // Daily, then Achievement.
    bool CheckClaimMission();

    // Appends the quests and requests authored since the record was made, for the types that
    // keep all their quests (every type but Daily). True when anything was added.
    bool MergeCatalogue(const MissionDataSO& catalogue);

    template <class Self, class V> static void Describe(Self& self, V& v) {
        v("Ticks", self.Ticks);
        v("LstMissionTypeDB", self.LstMissionTypeDB);
        v("LstDailyProgressDB", self.LstDailyProgressDB);
        v("LstTotalProgressDB", self.LstTotalProgressDB);
    }

private:
    const MissionDataSO* Catalogue() const;
    int32_t CurrentStarBalance() const;

    void CountCompleteLevelByCharacter(std::deque<ProgressQuestDB>& list, const ProgressKey& key,
                                       int32_t newProgress, kuvo::MissionType questSource, bool warnOnMissing);

    RecordOwnerLink owner;
};

// A request is done when its counter has reached it (see the .cpp for the LevelByCharacter rule).
bool IsRequestDone(const QuestDataSO& quest, const RequestData& request, const ProgressQuestDB& counter);

// A new mission record: every type but Daily with all its quests and requests, unclaimed;
// Daily empty until the first new-day check.
MissionDB BuildFirstRunMission(const MissionDataSO& catalogue);

// The day's Daily quests: every ResetDaily quest with one qualifying request, then up to
// amountDailyRandom drawn from the rest. A request qualifies when enabled and `stars` is at
// least its TotalStarNeed. Draws use the engine's shared generator.
std::deque<QuestDB> SelectDailyQuests(const MissionTypeDataSO& daily, int32_t amountDailyRandom, int32_t stars);

}  // namespace kuvo
