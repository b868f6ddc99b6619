/*
 * Turns two parsed JSON documents, the mission catalogue and the level map, into asset structures.
 * Each reader empties its output lists, then walks the nested lists from the outside in, building
 * an entry locally and moving it into its parent after its checks. A rejected entry is dropped
 * while its siblings are still read. Rule breaks found here go to the shared AssetReader and
 * nothing is returned, so callers have to consult the reader to tell a whole catalogue from a
 * partial one.
 */
#include "game/core/records/MissionCatalogue.h"

#include "game/core/records/DailyRewardCatalogue.h"

namespace kuvo {

namespace {

// The quest kind that matches a collection type, with its subtype read from "<field>".
std::unique_ptr<QuestDataSO> MakeQuest(const Json& node, AssetReader& reader,
                                       CollectionType collection) {
    // The collection decides both the concrete class and the one subtype field that must be read.
    // When TakeEnum fails, the half-built quest is destroyed and null goes back to ReadQuest,
    // which drops the entry.
    switch (collection) {
        case CollectionType::Login: {
            auto quest = std::make_unique<LoginQuestDataSO>();
            return reader.TakeEnum(node, "LoginType", quest->LoginType) ? std::move(quest) : nullptr;
        }
        case CollectionType::Level: {
            auto quest = std::make_unique<LevelQuestDataSO>();
            return reader.TakeEnum(node, "LevelType", quest->LevelType) ? std::move(quest) : nullptr;
        }
        case CollectionType::Currency: {
            auto quest = std::make_unique<CurrencyQuestDataSO>();
            return reader.TakeEnum(node, "CurrencyType", quest->CurrencyType) ? std::move(quest) : nullptr;
        }
        case CollectionType::Booster: {
            auto quest = std::make_unique<BoosterQuestDataSO>();
            return reader.TakeEnum(node, "BoosterType", quest->BoosterType) ? std::move(quest) : nullptr;
        }
        case CollectionType::Chest: {
            auto quest = std::make_unique<ChestQuestDataSO>();
            return reader.TakeEnum(node, "ChestType", quest->ChestType) ? std::move(quest) : nullptr;
        }
        // Both kinds share one class and one field; the collection that ReadQuest stores on the
        // quest afterwards is what tells them apart.
        case CollectionType::Character:
        case CollectionType::LevelByCharacter: {
            auto quest = std::make_unique<CharacterQuestDataSO>();
            return reader.TakeEnum(node, "CharacterType", quest->CharacterType) ? std::move(quest) : nullptr;
        }
        case CollectionType::Enemy: {
            auto quest = std::make_unique<EnemyQuestDataSO>();
            return reader.TakeEnum(node, "EnemyType", quest->EnemyType) ? std::move(quest) : nullptr;
        }
        case CollectionType::Boss: {
            auto quest = std::make_unique<BossQuestDataSO>();
            return reader.TakeEnum(node, "BossType", quest->BossType) ? std::move(quest) : nullptr;
        }
        // Reached for None and for any kind without a case above, so a new kind needs a case here
        // before a quest can use it.
        default:
            reader.AddProblemAt("CollectionType", "must name what the quest counts");
            return nullptr;
    }
}

// Returns null when the types, the subtype or QuestID can't be read. The types come first because
// the collection selects the class that MakeQuest creates.
std::unique_ptr<QuestDataSO> ReadQuest(const Json& node, AssetReader& reader,
                                       const InventoryDataSO& items, MissionType type) {
    CollectionType collection = CollectionType::None;
    QuestType questType = QuestType::None;
    if (!reader.TakeEnum(node, "CollectionType", collection) || !reader.TakeEnum(node, "QuestType", questType))
        return nullptr;
    std::unique_ptr<QuestDataSO> quest = MakeQuest(node, reader, collection);
    if (quest == nullptr || !reader.TakeInt(node, "QuestID", quest->QuestID)) return nullptr;
    // The mission type comes from the enclosing list entry, not from the quest's own node.
    quest->MissionType = type;
    quest->QuestType = questType;
    quest->CollectionType = collection;
    reader.TakeString(node, "QuestName", quest->QuestName);
    reader.TakeBool(node, "ResetDaily", quest->ResetDaily);
    reader.ForEachObject(node, "LstRequest", [&](const Json& requestNode) {
        RequestData request;
        // A return inside this lambda drops one request and leaves the quest and its other
        // requests in place.
        if (!reader.TakeInt(requestNode, "RequestID", request.RequestID) ||
            !reader.TakeInt(requestNode, "RequestAmount", request.RequestAmount) ||
            !reader.TakeInt(requestNode, "TotalStarNeed", request.TotalStarNeed, AssetReader::Need::Optional) ||
            !reader.TakeBool(requestNode, "EnableQuest", request.EnableQuest, AssetReader::Need::Required))
            return;
        // Counters start at 0 and a request is normally done at Progress >= RequestAmount, so an
        // amount of 0 would be complete before the player did anything.
        if (request.RequestAmount <= 0) {
            reader.AddProblemAt("RequestAmount", "must be above 0");
            return;
        }
        reader.ForEachObject(requestNode, "LstPrize", [&](const Json& prizeNode) {
            PrizeData prize;
            if (ReadPrize(prizeNode, reader, items, prize)) request.LstPrize.push_back(prize);
        });
        // Player records store just the RequestID, so two requests sharing one within a quest
        // could not be told apart.
        for (const RequestData& other : quest->LstRequest)
            if (other.RequestID == request.RequestID) { reader.AddProblemAt({}, "repeats its RequestID"); return; }
        quest->LstRequest.push_back(std::move(request));
    });
    return quest;
}

}  // namespace

void ReadMissionCatalogue(const Json& root, AssetReader& reader, const InventoryDataSO& items, MissionDataSO& out) {
    out.LstMission.clear();
    reader.Within("missions", [&] {
        reader.TakeInt(root, "amountDailyRandom", out.amountDailyRandom);
        reader.ForEachObject(root, "LstMission", [&](const Json& typeNode) {
            MissionTypeDataSO type;
            if (!reader.TakeEnum(typeNode, "MissionType", type.MissionType)) return;
            reader.ForEachObject(typeNode, "LstQuest", [&](const Json& questNode) {
                std::unique_ptr<QuestDataSO> quest = ReadQuest(questNode, reader, items, type.MissionType);
                if (quest == nullptr) return;
                // QuestIDs have to be unique within one mission type; the same ID under two types
                // passes, as quests are looked up through their type.
                for (const auto& other : type.LstQuest)
                    if (other->QuestID == quest->QuestID) { reader.AddProblemAt({}, "repeats its QuestID"); return; }
                type.LstQuest.push_back(std::move(quest));
            });
            out.LstMission.push_back(std::move(type));
        });
    });
}

void ReadMapScrollingCatalogue(const Json& root, AssetReader& reader, MapScrollingDataSO& out) {
    out = MapScrollingDataSO();
    reader.Within("level_map", [&] {
        reader.TakeString(root, "sprGreyStar", out.sprGreyStar);
        reader.TakeString(root, "sprStar", out.sprStar);
        reader.ForEachObject(root, "LstSpritePointData", [&](const Json& node) {
            SpritePointData point;
            if (reader.TakeEnum(node, "PointStatus", point.PointStatus) && reader.TakeString(node, "SpriteStatus", point.SpriteStatus))
                out.LstSpritePointData.push_back(point);
        });
        // Declared outside the page loop so the rising order holds across pages: if page 1 ends at
        // level 20, page 2 has to start at 21 or above.
        int32_t lastLevel = 0;
        reader.ForEachObject(root, "LstMapData", [&](const Json& node) {
            MapDataSO map;
            if (!reader.TakeInt(node, "MapID", map.MapID)) return;
            // With two pages stored, the next MapID has to be 3. A dropped page doesn't advance
            // the size, so correctly numbered pages after it fail this check as well.
            if (map.MapID != static_cast<int32_t>(out.LstMapData.size()) + 1) {
                reader.AddProblemAt("MapID", "must run 1, 2, 3... in list order");
                return;
            }
            reader.TakeString(node, "Background", map.Background);
            reader.ForEachObject(node, "LstLevelData", [&](const Json& levelNode) {
                LevelData level;
                if (!reader.TakeInt(levelNode, "LevelID", level.LevelID)) return;
                // Gaps are allowed: 1, 2, 5 passes, while a second 5 is dropped. Starting from 0
                // also rules out IDs below 1.
                if (level.LevelID <= lastLevel) {
                    reader.AddProblemAt("LevelID", "must rise through the pages");
                    return;
                }
                // The position is optional and stays (0, 0) when absent. A malformed one is
                // reported, yet the level is still kept with (0, 0).
                auto position = levelNode.find("PixelPosition");
                if (position != levelNode.end()) {
                    if (position->is_array() && position->size() == 2 && (*position)[0].is_number_integer() &&
                        (*position)[1].is_number_integer()) {
                        level.PixelPosition[0] = (*position)[0].get<int32_t>();
                        level.PixelPosition[1] = (*position)[1].get<int32_t>();
                    } else {
                        reader.AddProblemAt("PixelPosition", "is not two integers");
                    }
                }
                reader.TakeBool(levelNode, "LevelEvent", level.LevelEvent);
                lastLevel = level.LevelID;
                map.LstLevelData.push_back(level);
            });
            out.LstMapData.push_back(std::move(map));
        });
    });
}

}  // namespace kuvo
