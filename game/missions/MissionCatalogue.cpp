/*
 * Fills the mission and level map data from a JSON catalogue, checking it on the way. The
 * CatalogueReader walks the arrays and hands each entry to a lambda together with its path, which
 * is used to report problems. Entries are built as locals and added to their list once their
 * checks have passed, so a bad entry is dropped while its neighbours are still read. Missions nest
 * as type, quest, request and prize; the map nests as page and level, where the order of the
 * entries matters as well.
 */
#include "game/missions/MissionCatalogue.h"

#include "game/economy/dailyreward/DailyRewardCatalogue.h"

namespace kuvo {


namespace {

using nlohmann::json;

// The quest kind that matches a collection type, with its subtype read from "<field>".
std::unique_ptr<QuestDataSO> MakeQuest(const json& node, std::string_view at, CatalogueReader& reader,
                                       CollectionType collection) {
    // Each case creates the quest class for its collection type and reads the subtype straight
    // into it. When that read fails the result is null and the half-filled quest is released.
    switch (collection) {
        case CollectionType::Login: {
            auto quest = std::make_unique<LoginQuestDataSO>();
            return reader.Enum(node, at, "LoginType", quest->LoginType) ? std::move(quest) : nullptr;
        }
        case CollectionType::Level: {
            auto quest = std::make_unique<LevelQuestDataSO>();
            return reader.Enum(node, at, "LevelType", quest->LevelType) ? std::move(quest) : nullptr;
        }
        case CollectionType::Currency: {
            auto quest = std::make_unique<CurrencyQuestDataSO>();
            return reader.Enum(node, at, "CurrencyType", quest->CurrencyType) ? std::move(quest) : nullptr;
        }
        case CollectionType::Booster: {
            auto quest = std::make_unique<BoosterQuestDataSO>();
            return reader.Enum(node, at, "BoosterType", quest->BoosterType) ? std::move(quest) : nullptr;
        }
        case CollectionType::Chest: {
            auto quest = std::make_unique<ChestQuestDataSO>();
            return reader.Enum(node, at, "ChestType", quest->ChestType) ? std::move(quest) : nullptr;
        }
        // Both collection types share one quest class; ReadQuest stores the collection type
        // afterwards, which is what tells them apart.
        case CollectionType::Character:
        case CollectionType::LevelByCharacter: {
            auto quest = std::make_unique<CharacterQuestDataSO>();
            return reader.Enum(node, at, "CharacterType", quest->CharacterType) ? std::move(quest) : nullptr;
        }
        case CollectionType::Enemy: {
            auto quest = std::make_unique<EnemyQuestDataSO>();
            return reader.Enum(node, at, "EnemyType", quest->EnemyType) ? std::move(quest) : nullptr;
        }
        case CollectionType::Boss: {
            auto quest = std::make_unique<BossQuestDataSO>();
            return reader.Enum(node, at, "BossType", quest->BossType) ? std::move(quest) : nullptr;
        }
        // Reached by None and by a collection type that has no quest class, even though its name
        // was read without trouble.
        default:
            reader.Problem(CatalogueReader::Join(at, "CollectionType"), "must name what the quest counts");
            return nullptr;
    }
}

std::unique_ptr<QuestDataSO> ReadQuest(const json& node, std::string_view at, CatalogueReader& reader,
                                       const InventoryDataSO& items, MissionType type) {
    CollectionType collection = CollectionType::None;
    QuestType questType = QuestType::None;
    // The collection type has to be known before the quest can be created, because it decides the
    // class.
    if (!reader.Enum(node, at, "CollectionType", collection) || !reader.Enum(node, at, "QuestType", questType))
        return nullptr;
    std::unique_ptr<QuestDataSO> quest = MakeQuest(node, at, reader, collection);
    if (quest == nullptr || !reader.Int(node, at, "QuestID", quest->QuestID)) return nullptr;
    // The mission type comes from the enclosing group, not from the quest's own node.
    quest->MissionType = type;
    quest->QuestType = questType;
    quest->CollectionType = collection;
    // The results of these two reads aren't checked, so they don't decide whether the quest is
    // kept.
    reader.String(node, at, "QuestName", quest->QuestName);
    reader.Bool(node, at, "ResetDaily", quest->ResetDaily);
    // A return inside this lambda drops one request, not the quest; a quest can therefore end up
    // with an empty request list.
    reader.Array(node, at, "LstRequest", [&](const json& requestNode, const std::string& rat) {
        RequestData request;
        if (!reader.Int(requestNode, rat, "RequestID", request.RequestID) ||
            !reader.Int(requestNode, rat, "RequestAmount", request.RequestAmount) ||
            !reader.Int(requestNode, rat, "TotalStarNeed", request.TotalStarNeed, false) ||
            !reader.Bool(requestNode, rat, "EnableQuest", request.EnableQuest, true))
            return;
        if (request.RequestAmount <= 0) {
            reader.Problem(CatalogueReader::Join(rat, "RequestAmount"), "must be above 0");
            return;
        }
        reader.Array(requestNode, rat, "LstPrize", [&](const json& prizeNode, const std::string& pat) {
            PrizeData prize;
            // A prize that can't be read is left out, and the request is kept with the others.
            if (ReadPrize(prizeNode, pat, reader, items, prize)) request.LstPrize.push_back(prize);
        });
        // The first request with an ID wins: 1, 2, 1 keeps the first two and reports the third.
        // IDs are compared within this quest alone.
        for (const RequestData& other : quest->LstRequest)
            if (other.RequestID == request.RequestID) { reader.Problem(rat, "repeats its RequestID"); return; }
        quest->LstRequest.push_back(std::move(request));
    });
    return quest;
}

}  // namespace

void ReadMissionCatalogue(const json& root, CatalogueReader& reader, const InventoryDataSO& items, MissionDataSO& out) {
    // Emptied first, so reading a catalogue again replaces the missions instead of adding to them.
    out.LstMission.clear();
    reader.Int(root, "missions", "amountDailyRandom", out.amountDailyRandom);
    reader.Array(root, "missions", "LstMission", [&](const json& typeNode, const std::string& at) {
        MissionTypeDataSO type;
        // Without a readable type the whole group is skipped, its quests included.
        if (!reader.Enum(typeNode, at, "MissionType", type.MissionType)) return;
        reader.Array(typeNode, at, "LstQuest", [&](const json& questNode, const std::string& qat) {
            std::unique_ptr<QuestDataSO> quest = ReadQuest(questNode, qat, reader, items, type.MissionType);
            if (quest == nullptr) return;
            // Quest IDs are compared within one mission type; the first quest with an ID is kept
            // and a later one is reported and dropped.
            for (const auto& other : type.LstQuest)
                if (other->QuestID == quest->QuestID) { reader.Problem(qat, "repeats its QuestID"); return; }
            type.LstQuest.push_back(std::move(quest));
        });
        out.LstMission.push_back(std::move(type));
    });
}

void ReadMapScrollingCatalogue(const json& root, CatalogueReader& reader, MapScrollingDataSO& out) {
    // Starts from default values, so nothing of an earlier read survives.
    out = MapScrollingDataSO();
    reader.String(root, "level_map", "sprGreyStar", out.sprGreyStar);
    reader.String(root, "level_map", "sprStar", out.sprStar);
    reader.Array(root, "level_map", "LstSpritePointData", [&](const json& node, const std::string& at) {
        SpritePointData point;
        if (reader.Enum(node, at, "PointStatus", point.PointStatus) && reader.String(node, at, "SpriteStatus", point.SpriteStatus))
            out.LstSpritePointData.push_back(point);
    });
    // Declared outside the page loop because level IDs must rise across pages: if one page ends at
    // 20, the next must start at 21 or above. Gaps are allowed, and the first ID must be at least
    // 1.
    int32_t lastLevel = 0;
    reader.Array(root, "level_map", "LstMapData", [&](const json& node, const std::string& at) {
        MapDataSO map;
        if (!reader.Int(node, at, "MapID", map.MapID)) return;
        // The expected ID is the number of pages accepted so far plus one. A refused page doesn't
        // count, so if page 2 is refused, a following page 3 is refused too, since 2 is still
        // expected.
        if (map.MapID != static_cast<int32_t>(out.LstMapData.size()) + 1) {
            reader.Problem(CatalogueReader::Join(at, "MapID"), "must run 1, 2, 3... in list order");
            return;
        }
        reader.String(node, at, "Background", map.Background);
        reader.Array(node, at, "LstLevelData", [&](const json& levelNode, const std::string& lat) {
            LevelData level;
            if (!reader.Int(levelNode, lat, "LevelID", level.LevelID)) return;
            if (level.LevelID <= lastLevel) {
                reader.Problem(CatalogueReader::Join(lat, "LevelID"), "must rise through the pages");
                return;
            }
            // The position is optional. A value of the wrong shape, such as [10.5, 3], is
            // reported, but the level is still added with its default position.
            auto position = levelNode.find("PixelPosition");
            if (position != levelNode.end()) {
                if (position->is_array() && position->size() == 2 && (*position)[0].is_number_integer() &&
                    (*position)[1].is_number_integer()) {
                    level.PixelPosition[0] = (*position)[0].get<int32_t>();
                    level.PixelPosition[1] = (*position)[1].get<int32_t>();
                } else {
                    reader.Problem(CatalogueReader::Join(lat, "PixelPosition"), "is not two integers");
                }
            }
            reader.Bool(levelNode, lat, "LevelEvent", level.LevelEvent);
            // Moves on for accepted levels alone, so a refused one doesn't affect the next: with
            // 5, 3, 6 the 3 is dropped and 6 is still accepted.
            lastLevel = level.LevelID;
            map.LstLevelData.push_back(level);
        });
        out.LstMapData.push_back(std::move(map));
    });
}

}  // namespace kuvo
