/*
 * Reads the four JSON catalogues and gathers what is wrong with them into one list of texts.
 * ReadOne opens a file with its own AssetReader, hands the parsed root to the matching catalogue
 * reader and collects the problems met. Items go first, because the mission and daily reward
 * readers are given the item catalogue. Validation then looks at the filled catalogues and adds
 * its texts to the same list. The content check runs the same load without logging and returns
 * that list.
 */
#include "game/core/db/DataStoreCatalogues.h"

#include "game/core/records/DailyRewardCatalogue.h"
#include "game/core/records/InventoryCatalogue.h"
#include "game/core/records/MissionCatalogue.h"

#include "engine/core/Debug.h"
#include "game/core/content/ContentValidator.h"

#include <fmt/format.h>

#include <filesystem>
#include <set>
#include <system_error>

namespace kuvo {

namespace {

// The subtype an item answers in its own kind, as a number (quietly: no getter of another kind).
int SubtypeNumber(const ItemDataSO& item, InventoryType kind) {
    // The caller picks the kind, so an item is asked for the subtype of the list it stands in. A
    // kind without a case here answers 0.
    switch (kind) {
        case InventoryType::CurrencyItem: return static_cast<int>(item.GetCurrencyType());
        case InventoryType::BoosterItem: return static_cast<int>(item.GetBoosterType());
        case InventoryType::ShardItem: return static_cast<int>(item.GetShardType());
        case InventoryType::EventItem: return static_cast<int>(item.GetEventType());
        case InventoryType::CharacterItem: return static_cast<int>(item.GetCharacterType());
        case InventoryType::ChestItem: return static_cast<int>(item.GetChestType());
        case InventoryType::RandomItem: return static_cast<int>(item.GetRandomType());
        default: return 0;
    }
}

template <typename Read>
void ReadOne(const std::string& dir, const char* file, bool log, std::vector<std::string>& problems, Read read) {
    AssetReader reader(file, log);
    // The folder is taken as given (relative to the working directory), not inside the content folder.
    std::error_code error;
    // The overload with an error code doesn't throw on a file system error, such as an unreadable
    // working directory; the plain joined path is then used instead.
    std::filesystem::path path = std::filesystem::absolute(std::filesystem::path(dir) / file, error);
    if (error) path = std::filesystem::path(dir) / file;
    // Without a root the reader function is not called and the catalogue stays as it was. The
    // problems are still copied below, so the failed load is not lost.
    if (auto root = reader.LoadObjectFile(path)) read(*root, reader);
    problems.insert(problems.end(), reader.GetProblems().begin(), reader.GetProblems().end());
}

}  // namespace

void LoadDataStoreCatalogues(const std::string& contentDir, DataStoreCatalogues& out, bool logProblems) {
    out.problems.clear();
    // Items first: the other catalogues name their prizes by item.
    ReadOne(contentDir, "items.json", logProblems, out.problems,
            [&](const Json& root, AssetReader& r) { ReadInventoryCatalogue(root, r, out.inventoryDataSO); });
    ReadOne(contentDir, "missions.json", logProblems, out.problems, [&](const Json& root, AssetReader& r) {
        ReadMissionCatalogue(root, r, out.inventoryDataSO, out.missionDataSO);
    });
    ReadOne(contentDir, "daily_reward.json", logProblems, out.problems, [&](const Json& root, AssetReader& r) {
        ReadDailyRewardCatalogue(root, r, out.inventoryDataSO, out.dailyRewardDataSO);
    });
    // The level map reader takes no item catalogue, so its place in the order is free, unlike that
    // of the two before it.
    ReadOne(contentDir, "level_map.json", logProblems, out.problems,
            [&](const Json& root, AssetReader& r) { ReadMapScrollingCatalogue(root, r, out.mapScrollingDataSO); });
    // Runs even after a file failed to load. A missing daily_reward.json can therefore give two
    // texts: the one from reading and "no days" for the catalogue left empty.
    for (std::string& problem : ValidateDataStoreCatalogues(out)) {
        // Logged first, because the next line moves the text away.
        if (logProblems) engine::Debug::LogErrorFormat("Error: {}", problem);
        out.problems.push_back(std::move(problem));
    }
}

void AddDataStoreChecks(ContentValidator& validator) {
    validator.AddCheck("data store", [](const std::filesystem::path& dir) {
        DataStoreCatalogues catalogues;
        // Logging is off because the texts go back to the validator. The catalogues are local and
        // are dropped after the check.
        LoadDataStoreCatalogues(dir.string(), catalogues, false);
        return catalogues.problems;
    });
}

// No check stops at the first problem, so one pass shows all the gaps it can find. The texts come
// in the order items, daily reward, missions, level map.
std::vector<std::string> ValidateDataStoreCatalogues(const DataStoreCatalogues& c) {
    std::vector<std::string> problems;
    const auto problem = [&](std::string text) { problems.push_back(std::move(text)); };

    // Items: one list per record kind, every item of the list's kind, ids and subtypes unique.
    for (int kind = 1; kind <= 7; ++kind) {
        const InventoryType type = static_cast<InventoryType>(kind);
        int lists = 0;
        for (const ItemsInventoryDataSO& list : c.inventoryDataSO.LstInventory) {
            if (list.InventoryType != type) continue;
            ++lists;
            // New for each list, so repeats are found within one list; the same ItemID in lists of
            // two kinds is not reported.
            std::set<int> ids, subtypes;
            for (const auto& item : list.LstItem) {
                // The second member of insert's result is false when the value was already there:
                // ids 3, 5, 3 give one problem, at the third item.
                if (!ids.insert(item->ItemID).second)
                    problem(fmt::format("items.json: {} repeats ItemID {}", EnumName(type), item->ItemID));
                const int subtype = SubtypeNumber(*item, type);
                // Event items may share a subtype; their ids must still differ.
                if (type != InventoryType::EventItem && !subtypes.insert(subtype).second)
                    problem(fmt::format("items.json: {} lists one type twice ({})", EnumName(type), item->ItemName));
                // The cast gives null for an item of another class, so the rule follows the item's
                // real class and not the list it stands in.
                if (const auto* shard = dynamic_cast<const ShardItemDataSO*>(item.get()); shard && shard->AmountRequest <= 0)
                    problem(fmt::format("items.json: shard {} needs AmountRequest above 0", item->ItemName));
                if (const auto* chest = dynamic_cast<const ChestItemDataSO*>(item.get())) {
                    float weights = 0.0f;
                    for (const RewardChestData& reward : chest->LstRewardChest) weights += reward.Weight;
                    // Written as a negation so that a sum that is not a number fails too. An empty
                    // reward list sums to 0 and fails, while weights 2 and 3 sum to 5 and pass if
                    // OpenAmount is at least 1.
                    if (chest->OpenAmount <= 0 || !(weights > 0.0f))
                        problem(fmt::format("items.json: chest {} can't roll a reward", item->ItemName));
                }
            }
        }
        // Kind 7 goes through the item checks above but may have no list or several. For the
        // others, no list is reported as "has 0" and a doubled one as "has 2".
        if (kind <= 6 && lists != 1)
            problem(fmt::format("items.json: needs exactly one {} list, has {}", EnumName(type), lists));
    }
    const ItemsInventoryDataSO* currencies = nullptr;
    const ItemsInventoryDataSO* characters = nullptr;
    for (const ItemsInventoryDataSO& list : c.inventoryDataSO.LstInventory) {
        // Keeps the first list of the kind; a second one has already been reported by the count
        // above.
        if (list.InventoryType == InventoryType::CurrencyItem && !currencies) currencies = &list;
        if (list.InventoryType == InventoryType::CharacterItem && !characters) characters = &list;
    }
    for (CurrencyItemType needed : {CurrencyItemType::Star, CurrencyItemType::Energy}) {
        bool found = false;
        if (currencies)
            for (const auto& item : currencies->LstItem) found = found || item->GetCurrencyType() == needed;
        // Without a currency list the flag stays false, so both Star and Energy are reported.
        if (!found) problem(fmt::format("items.json: no {} currency", EnumName(needed)));
    }
    bool vorla = false;
    if (characters)
        for (const auto& item : characters->LstItem) vorla = vorla || item->GetCharacterType() == CharacterItemType::Vorla;
    if (!vorla) problem("items.json: no Vorla character to give at first run");

    // Daily reward.
    if (c.dailyRewardDataSO.LstDay.empty()) problem("daily_reward.json: no days");
    for (const DayDataSO& day : c.dailyRewardDataSO.LstDay)
        if (day.LstPrize.empty()) problem(fmt::format("daily_reward.json: day {} has no prize", day.IdDay));

    // Missions.
    std::set<int> types;
    for (const MissionTypeDataSO& type : c.missionDataSO.LstMission) {
        // A repeated type is reported, and the quests of its second entry are still checked below.
        if (!types.insert(static_cast<int>(type.MissionType)).second)
            problem(fmt::format("missions.json: {} is listed twice", EnumName(type.MissionType)));
        for (const auto& quest : type.LstQuest)
            if (quest->LstRequest.empty())
                problem(fmt::format("missions.json: {} quest {} has no request", EnumName(type.MissionType), quest->QuestID));
    }
    // Zero is accepted.
    if (c.missionDataSO.amountDailyRandom < 0) problem("missions.json: amountDailyRandom is negative");

    // Level map.
    if (c.mapScrollingDataSO.LstMapData.empty()) problem("level_map.json: no map page");
    for (const MapDataSO& map : c.mapScrollingDataSO.LstMapData)
        if (map.LstLevelData.empty()) problem(fmt::format("level_map.json: page {} has no level", map.MapID));
    return problems;
}

}  // namespace kuvo
