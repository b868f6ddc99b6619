/*
 * Keeps the player's quest state and decides when a request can be claimed. Progress sits in two
 * counter lists, daily and total, apart from the quest lists, which hold IDs, types and Claimed
 * flags; required amounts are read from the catalogue. Game events come in through AddProgress,
 * and a claim check joins a quest's current request, its catalogue entry and its counter. The
 * store linked as owner supplies the catalogue and star balance and receives the record on Save,
 * so it has to be linked before these are used.
 */
#include "game/core/records/MissionDB.h"

#include "engine/core/Debug.h"
#include "engine/core/Random.h"
#include "game/core/records/InventoryDB.h"

#include <algorithm>
#include <limits>
#include <vector>

namespace kuvo {

using engine::Debug;

namespace {

// Copies the one subtype field of `collection` from `from` to `to`.
template <typename To, typename From> void CopySubtype(To& to, const From& from, CollectionType collection) {
    // Works on any pair of classes that use the same field names. A kind without a case copies
    // nothing and leaves the target's subtypes as they were.
    switch (collection) {
        case CollectionType::Login: to.LoginType = from.LoginType; break;
        case CollectionType::Level: to.LevelType = from.LevelType; break;
        case CollectionType::Currency: to.CurrencyType = from.CurrencyType; break;
        case CollectionType::Booster: to.BoosterType = from.BoosterType; break;
        case CollectionType::Chest: to.ChestType = from.ChestType; break;
        case CollectionType::Character:
        case CollectionType::LevelByCharacter: to.CharacterType = from.CharacterType; break;
        case CollectionType::Enemy: to.EnemyType = from.EnemyType; break;
        case CollectionType::Boss: to.BossType = from.BossType; break;
        default: break;
    }
}

// Counters never wrap: a long-lived total saturates at the int32 limit.
int32_t SaturatingAdd(int32_t a, int32_t b) {
    // Adding in 64 bits keeps the sum exact before clamping: 2147483600 + 100 gives 2147483700,
    // which is stored as 2147483647.
    const int64_t sum = static_cast<int64_t>(a) + b;
    return static_cast<int32_t>(std::clamp<int64_t>(sum, std::numeric_limits<int32_t>::min(),
                                                    std::numeric_limits<int32_t>::max()));
}

// Keeps one counter per key, creating it at 0 on first use. Appending to a deque leaves references
// to existing elements valid, so a counter returned earlier survives a later append.
ProgressQuestDB& FindOrCreate(std::deque<ProgressQuestDB>& list, const ProgressKey& key) {
    for (ProgressQuestDB& counter : list)
        if (counter.Matches(key)) return counter;
    list.emplace_back(0, key);
    return list.back();
}

// AddProgress counts nothing for kinds outside this range, so a kind numbered above Boss would be
// ignored until the bound moves.
bool IsKnownCollection(CollectionType collection) {
    return collection >= CollectionType::None && collection <= CollectionType::Boss;
}

std::vector<const RequestData*> QualifyingRequests(const QuestDataSO& quest, int32_t stars) {
    std::vector<const RequestData*> found;
    for (const RequestData& request : quest.LstRequest)
        if (request.EnableQuest && stars >= request.TotalStarNeed) found.push_back(&request);
    return found;
}

// A QuestDB holding one uniformly drawn qualifying request; false when none qualifies.
bool TryOfferDaily(const QuestDataSO& quest, int32_t stars, std::deque<QuestDB>& out) {
    const std::vector<const RequestData*> qualifying = QualifyingRequests(quest, stars);
    if (qualifying.empty()) return false;
    // The index is used unchecked, so this relies on Range excluding its upper bound; an empty
    // list was ruled out above.
    const int pick = engine::Random::Range(0, static_cast<int>(qualifying.size()));
    QuestDB offered(quest.QuestID, quest.QuestType, quest.CollectionType, quest);
    offered.LstRequest.emplace_back(qualifying[static_cast<size_t>(pick)]->RequestID, false);
    out.push_back(std::move(offered));
    return true;
}

// Disabled requests and those needing more stars are recorded too; unlike TryOfferDaily, nothing
// is filtered here.
QuestDB QuestWithAllRequests(const QuestDataSO& quest) {
    QuestDB record(quest.QuestID, quest.QuestType, quest.CollectionType, quest);
    for (const RequestData& request : quest.LstRequest) record.LstRequest.emplace_back(request.RequestID, false);
    return record;
}

MissionTypeDB BuildType(const MissionTypeDataSO* catalogueType, MissionType type, int32_t amountDailyRandom,
                        int32_t stars) {
    MissionTypeDB record(type);
    if (catalogueType == nullptr) return record;
    if (type == MissionType::Daily) {
        record.LstQuest = SelectDailyQuests(*catalogueType, amountDailyRandom, stars);
    } else {
        for (const auto& quest : catalogueType->LstQuest) record.LstQuest.push_back(QuestWithAllRequests(*quest));
    }
    return record;
}

}  // namespace

// Fills the single subtype that belongs to the collection and leaves the others at their defaults.
// The collection comes from the caller, not from the asset, so the two have to agree for the right
// getter to be used.
ProgressKey ProgressKey::FromQuest(kuvo::QuestType quest, kuvo::CollectionType collection, const QuestDataSO& asset) {
    ProgressKey key;
    key.QuestType = quest;
    key.CollectionType = collection;
    switch (collection) {
        case CollectionType::Login: key.LoginType = asset.GetCollectionLoginType(); break;
        case CollectionType::Level: key.LevelType = asset.GetCollectionLevelType(); break;
        case CollectionType::Currency: key.CurrencyType = asset.GetCollectionCurrencyType(); break;
        case CollectionType::Booster: key.BoosterType = asset.GetCollectionBoosterType(); break;
        case CollectionType::Chest: key.ChestType = asset.GetCollectionChestType(); break;
        case CollectionType::Character:
        case CollectionType::LevelByCharacter: key.CharacterType = asset.GetCollectionGroupCharacterType(); break;
        case CollectionType::Enemy: key.EnemyType = asset.GetCollectionEnemyType(); break;
        case CollectionType::Boss: key.BossType = asset.GetCollectionBossType(); break;
        default: break;
    }
    return key;
}

ProgressQuestDB::ProgressQuestDB(int32_t progress, const ProgressKey& key)
    : Progress(progress), QuestType(key.QuestType), CollectionType(key.CollectionType) {
    if (key.CollectionType == CollectionType::None) Debug::LogError("Why go here?!!");
    CopySubtype(*this, key, key.CollectionType);
}

// Compares the one subtype that belongs to the collection. A Currency counter matches on
// CurrencyType whatever LoginType or BossType the key carries, which lets AddProgressDB fill every
// field.
bool ProgressQuestDB::Matches(const ProgressKey& key) const {
    if (QuestType != key.QuestType || CollectionType != key.CollectionType) return false;
    switch (CollectionType) {
        case CollectionType::Login: return LoginType == key.LoginType;
        case CollectionType::Level: return LevelType == key.LevelType;
        case CollectionType::Currency: return CurrencyType == key.CurrencyType;
        case CollectionType::Booster: return BoosterType == key.BoosterType;
        case CollectionType::Chest: return ChestType == key.ChestType;
        case CollectionType::Character:
        case CollectionType::LevelByCharacter: return CharacterType == key.CharacterType;
        case CollectionType::Enemy: return EnemyType == key.EnemyType;
        case CollectionType::Boss: return BossType == key.BossType;
        default: return true;
    }
}

// CollectionType is taken from the argument, while the subtype follows the asset's own collection.
// With a None asset the ID and types are set, but the subtypes keep their defaults.
QuestDB::QuestDB(int32_t questID, kuvo::QuestType questType, kuvo::CollectionType collectionType,
                 const QuestDataSO& questDataSO)
    : QuestID(questID), QuestType(questType), CollectionType(collectionType) {
    if (questDataSO.CollectionType == CollectionType::None) {
        Debug::LogError("Why go here?!!");
        return;
    }
    const ProgressKey subtype = ProgressKey::FromQuest(questType, questDataSO.CollectionType, questDataSO);
    CopySubtype(*this, subtype, questDataSO.CollectionType);
}

// Requests are worked through in list order: with Claimed flags true, false, false the second is
// current. Once all are claimed the last one is returned, so callers have to test Claimed
// themselves.
RequestDB* QuestDB::GetCurrentRequestDB() {
    if (LstRequest.empty()) return nullptr;
    for (RequestDB& request : LstRequest)
        if (!request.Claimed) return &request;
    return &LstRequest.back();
}

RequestDB* QuestDB::GetRequestDB(int32_t idRequest) {
    for (RequestDB& request : LstRequest)
        if (request.RequestID == idRequest) return &request;
    Debug::LogErrorFormat("Can't find RequestDB with id: {0}", idRequest);
    return nullptr;
}

QuestDB* MissionTypeDB::GetQuestDB(int32_t idQuest) {
    for (QuestDB& quest : LstQuest)
        if (quest.QuestID == idQuest) return &quest;
    Debug::LogErrorFormat("Can't find {0} in {1} - Quest {2}", "QuestDB", EnumName(MissionType), idQuest);
    return nullptr;
}

// ---- MissionDB --------------------------------------------------------------------------------

const MissionDataSO* MissionDB::Catalogue() const {
    const RecordOwner* store = owner.Find();
    return store != nullptr ? store->GetMissionCatalogue() : nullptr;
}

// Falls back to 0, which leaves just the requests with a TotalStarNeed of 0 or less open to the
// daily draw.
int32_t MissionDB::CurrentStarBalance() const {
    RecordOwner* store = owner.Find();
    if (store == nullptr) return 0;
    const CurrencyItemDB* star = store->INVENTORY().GetCurrency(CurrencyItemType::Star);
    return star != nullptr ? star->Amount : 0;
}

// The whole record is handed over on each call, not just the changed part. Without a store the
// change stays in this object and an error is logged.
void MissionDB::Save() {
    RecordOwner* store = owner.Find();
    if (store == nullptr) {
        Debug::LogError("Can't find DBController: missions not saved");
        return;
    }
    store->SetMISSION(*this);
}

// Looking up a counter can create it, and the record is saved whenever a counter is returned, even
// if nothing changed. Null means the mission type has no counter list.
ProgressQuestDB* MissionDB::GetProgressDB(kuvo::MissionType missionType, kuvo::QuestType questType,
                                          kuvo::CollectionType collectionType, const QuestDataSO& questDataSO) {
    std::deque<ProgressQuestDB>* list = nullptr;
    switch (missionType) {
        case MissionType::Daily: list = &LstDailyProgressDB; break;
        // These three types share counters: a Main and an Achievement quest with equal quest type,
        // collection and subtype read the same total.
        case MissionType::Main:
        case MissionType::Achievement:
        case MissionType::StarChest: list = &LstTotalProgressDB; break;
        default: return nullptr;
    }
    if (collectionType == CollectionType::None) {
        if (missionType == MissionType::Daily) Debug::LogWarning("Get Progress Error with null");
        else Debug::LogError("Get Progress Error with null");
    }
    ProgressQuestDB& counter = FindOrCreate(*list, ProgressKey::FromQuest(questType, collectionType, questDataSO));
    Save();
    return &counter;
}

void MissionDB::AddProgressDB(int32_t newProgress, kuvo::QuestType questType, kuvo::CollectionType collectionType,
                              CollectionLoginType login, CollectionLevelType level, CurrencyItemType currency,
                              BoosterItemType booster, ChestItemType chest, GroupCharacterType character,
                              kuvo::BossType boss, kuvo::EnemyType enemy) {
    ProgressKey key;
    key.QuestType = questType;
    key.CollectionType = collectionType;
    key.LoginType = login;
    key.LevelType = level;
    key.CurrencyType = currency;
    key.BoosterType = booster;
    key.ChestType = chest;
    key.CharacterType = character;
    key.BossType = boss;
    key.EnemyType = enemy;
    AddProgress(newProgress, key);
}

// Keys other than Complete add newProgress to a running sum, while Complete keys treat it as a
// level number. Accepted progress goes to both lists, and the record is saved even when the key
// was rejected.
void MissionDB::AddProgress(int32_t newProgress, const ProgressKey& key) {
    if (key.QuestType != QuestType::Complete) {
        if (key.CollectionType == CollectionType::None) {
            Debug::LogError("Why go here?!!");
            Debug::LogError("Why go here?!!");
        } else if (IsKnownCollection(key.CollectionType)) {
            ProgressQuestDB& daily = FindOrCreate(LstDailyProgressDB, key);
            daily.Progress = SaturatingAdd(daily.Progress, newProgress);
            ProgressQuestDB& total = FindOrCreate(LstTotalProgressDB, key);
            total.Progress = SaturatingAdd(total.Progress, newProgress);
        }
        Save();
        return;
    }

    if (key.CollectionType == CollectionType::Level) {
        for (auto* list : {&LstDailyProgressDB, &LstTotalProgressDB}) {
            ProgressQuestDB& counter = FindOrCreate(*list, key);
            // Keeps the highest value seen instead of a sum: from 12, a 9 leaves 12 and a 15
            // raises it to 15.
            counter.Progress = std::max(counter.Progress, newProgress);
        }
    } else if (key.CollectionType == CollectionType::LevelByCharacter) {
        // Each list is judged against its own source, daily counters by Daily quests and totals by
        // Achievement quests. Daily quests are partly a random draw, so having no matching one is
        // normal there and gives no warning.
        CountCompleteLevelByCharacter(LstDailyProgressDB, key, newProgress, MissionType::Daily, false);
        CountCompleteLevelByCharacter(LstTotalProgressDB, key, newProgress, MissionType::Achievement, true);
    } else {
        Debug::LogWarning("Not handle daily progress this quest type?!!");
        Debug::LogWarning("Not handle total progress this quest type?!!");
    }
    Save();
}

// A level won with a character of the group counts only when it is the level that the group's
// current request asks for: the counter then reads 1 until the request is claimed.
void MissionDB::CountCompleteLevelByCharacter(std::deque<ProgressQuestDB>& list, const ProgressKey& key,
                                              int32_t newProgress, kuvo::MissionType questSource, bool warnOnMissing) {
    ProgressQuestDB& counter = FindOrCreate(list, key);
    const auto missing = [&] {
        if (warnOnMissing) Debug::LogWarning("Null data!");
    };
    // FindMissionTypeDB doesn't build a missing type, so counting progress here can't trigger a
    // daily draw.
    MissionTypeDB* type = FindMissionTypeDB(questSource);
    if (type == nullptr) return missing();
    QuestDB* quest = nullptr;
    for (QuestDB& candidate : type->LstQuest) {
        if (candidate.QuestType == QuestType::Complete && candidate.CollectionType == CollectionType::LevelByCharacter &&
            candidate.CharacterType == key.CharacterType) {
            quest = &candidate;
            break;
        }
    }
    if (quest == nullptr) return missing();
    RequestDB* request = quest->GetCurrentRequestDB();
    if (request == nullptr) return missing();
    const MissionDataSO* catalogue = Catalogue();
    const MissionTypeDataSO* typeSO = catalogue != nullptr ? catalogue->GetMissionTypeSO(questSource) : nullptr;
    const QuestDataSO* questSO = typeSO != nullptr ? typeSO->GetQuestSO(quest->QuestID) : nullptr;
    const RequestData* requestSO = questSO != nullptr ? questSO->GetRequestDataSO(request->RequestID) : nullptr;
    if (requestSO == nullptr) return missing();
    // GetCurrentRequestDB may return a claimed last request, hence the first test. With
    // RequestAmount 10, level 10 sets the counter to 1, while 9 or 11 leaves it alone; repeat wins
    // keep it at 1.
    if (!request->Claimed && newProgress == requestSO->RequestAmount) counter.Progress = 1;
}

MissionTypeDB* MissionDB::FindMissionTypeDB(kuvo::MissionType type) {
    for (MissionTypeDB& entry : LstMissionTypeDB)
        if (entry.MissionType == type) return &entry;
    return nullptr;
}

// Builds a missing type on first use and keeps it in the record without saving. An existing entry
// is returned as it is, even with an empty quest list.
MissionTypeDB* MissionDB::GetMissionTypeDB(kuvo::MissionType type) {
    if (MissionTypeDB* existing = FindMissionTypeDB(type)) return existing;
    const MissionDataSO* catalogue = Catalogue();
    if (catalogue == nullptr) return nullptr;
    const int32_t stars = type == MissionType::Daily ? CurrentStarBalance() : 0;
    LstMissionTypeDB.push_back(BuildType(catalogue->GetMissionTypeSO(type), type, catalogue->amountDailyRandom, stars));
    return &LstMissionTypeDB.back();
}

// For a Complete quest on LevelByCharacter the amount is a level number and the counter a 0/1
// flag. With RequestAmount 10 and the flag at 1, the general test 1 >= 10 would fail.
bool IsRequestDone(const QuestDataSO& quest, const RequestData& request, const ProgressQuestDB& counter) {
    if (quest.QuestType == QuestType::Complete && quest.CollectionType == CollectionType::LevelByCharacter)
        return counter.Progress == 1;
    return counter.Progress >= request.RequestAmount;
}

// Stops at the first claimable request. It is not a read-only check: it may build the type, create
// counters and save through GetProgressDB.
bool MissionDB::OnCheckClaimMission(kuvo::MissionType missionType) {
    const MissionDataSO* catalogue = Catalogue();
    const MissionTypeDataSO* typeSO = catalogue != nullptr ? catalogue->GetMissionTypeSO(missionType) : nullptr;
    if (typeSO == nullptr) return false;
    // Runs before the type is fetched, so the loop works on the record as the store's day check
    // leaves it.
    if (RecordOwner* store = owner.Find()) store->CheckLoginNewDayMission();
    MissionTypeDB* type = GetMissionTypeDB(missionType);
    if (type == nullptr) return false;
    for (QuestDB& quest : type->LstQuest) {
        const QuestDataSO* questSO = typeSO->GetQuestSO(quest.QuestID);
        RequestDB* request = quest.GetCurrentRequestDB();
        if (questSO == nullptr || request == nullptr) continue;
        const RequestData* requestSO = questSO->GetRequestDataSO(request->RequestID);
        if (requestSO == nullptr) continue;
        const ProgressQuestDB* counter = GetProgressDB(missionType, questSO->QuestType, questSO->CollectionType, *questSO);
        if (counter != nullptr && !request->Claimed && IsRequestDone(*questSO, *requestSO, *counter)) return true;
    }
    return false;
}

// The || skips the Achievement pass, side effects included, once Daily has something to claim.
// Main and StarChest aren't looked at.
bool MissionDB::CheckClaimMission() {
    return OnCheckClaimMission(MissionType::Daily) || OnCheckClaimMission(MissionType::Achievement);
}

// Adds what the catalogue has gained, removes nothing and leaves existing Claimed flags alone. It
// doesn't save, so a caller that gets true has to.
bool MissionDB::MergeCatalogue(const MissionDataSO& catalogue) {
    bool added = false;
    for (const MissionTypeDataSO& typeSO : catalogue.LstMission) {
        if (typeSO.MissionType == MissionType::Daily) continue;   // renewed every day
        MissionTypeDB* type = FindMissionTypeDB(typeSO.MissionType);
        if (type == nullptr) continue;                             // built whole on first use
        for (const auto& questSO : typeSO.LstQuest) {
            QuestDB* quest = nullptr;
            for (QuestDB& candidate : type->LstQuest)
                if (candidate.QuestID == questSO->QuestID) { quest = &candidate; break; }
            if (quest == nullptr) {
                type->LstQuest.push_back(QuestWithAllRequests(*questSO));
                added = true;
                continue;
            }
            for (const RequestData& requestSO : questSO->LstRequest) {
                const bool present = std::any_of(quest->LstRequest.begin(), quest->LstRequest.end(),
                                                 [&](const RequestDB& r) { return r.RequestID == requestSO.RequestID; });
                if (!present) {
                    // New requests go to the end whatever their place in the catalogue. If 1 and 2
                    // are both claimed and 3 is added, GetCurrentRequestDB moves from the claimed
                    // 2 to 3, so the quest opens again.
                    quest->LstRequest.emplace_back(requestSO.RequestID, false);
                    added = true;
                }
            }
        }
    }
    return added;
}

// Types other than Daily get all their requests unclaimed, while the Daily entry starts with no
// quests. GetMissionTypeDB returns that empty entry as it is and draws nothing into it.
MissionDB BuildFirstRunMission(const MissionDataSO& catalogue) {
    MissionDB record;
    for (const MissionTypeDataSO& typeSO : catalogue.LstMission) {
        MissionTypeDB type(typeSO.MissionType);
        if (typeSO.MissionType != MissionType::Daily)
            for (const auto& quest : typeSO.LstQuest) type.LstQuest.push_back(QuestWithAllRequests(*quest));
        record.LstMissionTypeDB.push_back(std::move(type));
    }
    return record;
}

std::deque<QuestDB> SelectDailyQuests(const MissionTypeDataSO& daily, int32_t amountDailyRandom, int32_t stars) {
    std::deque<QuestDB> selected;
    std::vector<const QuestDataSO*> pool;
    for (const auto& quest : daily.LstQuest) {
        // ResetDaily quests are offered on each selection and don't use up amountDailyRandom; one
        // with no qualifying request is left out.
        if (quest->ResetDaily) TryOfferDaily(*quest, stars, selected);
        else pool.push_back(quest.get());
    }
    // A negative amount is raised to 0 before the cast, because -1 as size_t is huge and would
    // select the whole pool.
    const size_t wanted = std::min(pool.size(), static_cast<size_t>(std::max(amountDailyRandom, 0)));
    size_t drawn = 0;
    while (drawn < wanted && !pool.empty()) {
        const int index = engine::Random::Range(0, static_cast<int>(pool.size()));
        const QuestDataSO* quest = pool[static_cast<size_t>(index)];
        // Erasing before the offer means no pool entry is drawn twice and each pass shrinks the
        // pool, so the loop ends.
        pool.erase(pool.begin() + index);
        // A quest with nothing to offer isn't counted, so another is drawn in its place: with 3
        // wanted and one failure, four draws are made. If the pool runs out first, fewer are
        // returned.
        if (TryOfferDaily(*quest, stars, selected)) ++drawn;
    }
    return selected;
}

}  // namespace kuvo
