// The JSON text of the four preference-store records. Writers emit members in declaration
// order, base fields first; readers accept exactly those members (see RecordJson.h).
#include "game/core/db/DBStore.h"
#include "game/core/db/PrefsRecordJson.h"

namespace kuvo {

namespace {

using prefsjson::RecordJson;
using RecordReader = prefsjson::Reader;

template <typename E> int32_t Num(E value) { return static_cast<int32_t>(value); }

template <typename List, typename Write> RecordJson ArrayOf(const List& list, Write write) {
    RecordJson array = RecordJson::array();
    for (const auto& item : list) array.push_back(write(item));
    return array;
}

bool ParseText(std::string_view text, RecordJson& out, std::string& error) {
    out = RecordJson::parse(text, nullptr, false);
    if (out.is_discarded()) {
        error = "text is not JSON";
        return false;
    }
    return true;
}

// ---- level map ------------------------------------------------------------------------------

RecordJson WriteLevel(const LevelDB& level) {
    RecordJson j = RecordJson::object();
    j["LevelID"] = level.LevelID;
    j["StarReceived"] = level.StarReceived;
    return j;
}

RecordJson WriteMap(const MapDB& map) {
    RecordJson j = RecordJson::object();
    j["MapID"] = map.MapID;
    j["LstLevelDB"] = ArrayOf(map.LstLevelDB, WriteLevel);
    return j;
}

void ReadMap(const RecordJson& node, const std::string& path, MapDB& map, std::string& error) {
    RecordReader r(node, path, error);
    r.Int("MapID", map.MapID);
    r.Array("LstLevelDB", [&](const RecordJson& element, const std::string& at) {
        LevelDB level;
        RecordReader lr(element, at, error);
        lr.Int("LevelID", level.LevelID);
        lr.Int("StarReceived", level.StarReceived);
        if (lr.Finish()) map.LstLevelDB.push_back(level);
    });
    r.Finish();
}

// ---- inventory ------------------------------------------------------------------------------

RecordJson WriteBase(const BaseItemDB& item) {
    RecordJson j = RecordJson::object();
    j["ItemID"] = item.ItemID;
    j["Amount"] = item.Amount;
    return j;
}

RecordJson WriteItem(const CurrencyItemDB& item) {
    RecordJson j = WriteBase(item);
    j["CurrencyType"] = Num(item.CurrencyType);
    j["ElapsedRecoveryTime"] = item.ElapsedRecoveryTime;
    j["LastRecoveryTick"] = item.LastRecoveryTick;
    return j;
}
RecordJson WriteItem(const BoosterItemDB& item) {
    RecordJson j = WriteBase(item);
    j["BoosterType"] = Num(item.BoosterType);
    return j;
}
RecordJson WriteItem(const ShardItemDB& item) {
    RecordJson j = WriteBase(item);
    j["ShardType"] = Num(item.ShardType);
    j["RandomItemType"] = Num(item.RandomItemType);
    return j;
}
RecordJson WriteItem(const EventItemDB& item) {
    RecordJson j = WriteBase(item);
    j["EventType"] = Num(item.EventType);
    return j;
}
RecordJson WriteItem(const CharacterItemDB& item) {
    RecordJson j = WriteBase(item);
    j["CharacterType"] = Num(item.CharacterType);
    j["GroupType"] = Num(item.GroupType);
    j["Unlock"] = item.Unlock;
    return j;
}
RecordJson WriteItem(const ChestItemDB& item) {
    RecordJson j = WriteBase(item);
    j["ChestType"] = Num(item.ChestType);
    j["LstRewardChestDB"] = ArrayOf(item.LstRewardChestDB, [](const RewardChestDB& reward) {
        RecordJson r = RecordJson::object();
        r["ItemRewardID"] = reward.ItemRewardID;
        r["OpenedAmount"] = reward.OpenedAmount;
        return r;
    });
    return j;
}

void ReadFields(RecordReader& r, CurrencyItemDB& item, std::string&) {
    r.Enum("CurrencyType", item.CurrencyType);
    r.Float("ElapsedRecoveryTime", item.ElapsedRecoveryTime);
    r.Int64("LastRecoveryTick", item.LastRecoveryTick);
}
void ReadFields(RecordReader& r, BoosterItemDB& item, std::string&) { r.Enum("BoosterType", item.BoosterType); }
void ReadFields(RecordReader& r, ShardItemDB& item, std::string&) {
    r.Enum("ShardType", item.ShardType);
    r.Enum("RandomItemType", item.RandomItemType);
}
void ReadFields(RecordReader& r, EventItemDB& item, std::string&) { r.Enum("EventType", item.EventType); }
void ReadFields(RecordReader& r, CharacterItemDB& item, std::string&) {
    r.Enum("CharacterType", item.CharacterType);
    r.Enum("GroupType", item.GroupType);
    r.Bool("Unlock", item.Unlock);
}
void ReadFields(RecordReader& r, ChestItemDB& item, std::string& error) {
    r.Enum("ChestType", item.ChestType);
    r.Array("LstRewardChestDB", [&](const RecordJson& element, const std::string& at) {
        RewardChestDB reward;
        RecordReader rr(element, at, error);
        rr.Int("ItemRewardID", reward.ItemRewardID);
        rr.Int("OpenedAmount", reward.OpenedAmount);
        if (rr.Finish()) item.LstRewardChestDB.push_back(reward);
    });
}

template <typename T> RecordJson WriteList(const ItemInventoryDB<T>& list) {
    RecordJson j = RecordJson::object();
    j["InventoryType"] = Num(list.InventoryType);
    j["LstItem"] = ArrayOf(list.LstItem, [](const T& item) { return WriteItem(item); });
    return j;
}

template <typename T>
void ReadList(const RecordJson& node, const std::string& path, ItemInventoryDB<T>& list, std::string& error) {
    RecordReader r(node, path, error);
    r.Enum("InventoryType", list.InventoryType);
    r.Array("LstItem", [&](const RecordJson& element, const std::string& at) {
        T item;
        RecordReader ir(element, at, error);
        ir.Int("ItemID", item.ItemID);
        ir.Int("Amount", item.Amount);
        ReadFields(ir, item, error);
        if (ir.Finish()) list.LstItem.push_back(item);
    });
    r.Finish();
}

// ---- daily reward ---------------------------------------------------------------------------

RecordJson WriteDay(const DayRewardDB& day) {
    RecordJson j = RecordJson::object();
    j["Id"] = day.Id;
    j["Completed"] = day.Completed;
    j["Claimed"] = day.Claimed;
    j["TickLogin"] = day.TickLogin;
    return j;
}

// ---- missions -------------------------------------------------------------------------------

template <typename T> void WriteSubtypes(RecordJson& j, const T& row) {
    j["LoginType"] = Num(row.LoginType);
    j["LevelType"] = Num(row.LevelType);
    j["CurrencyType"] = Num(row.CurrencyType);
    j["BoosterType"] = Num(row.BoosterType);
    j["ChestType"] = Num(row.ChestType);
    j["CharacterType"] = Num(row.CharacterType);
    j["EnemyType"] = Num(row.EnemyType);
    j["BossType"] = Num(row.BossType);
}

template <typename T> void ReadSubtypes(RecordReader& r, T& row) {
    r.Enum("LoginType", row.LoginType);
    r.Enum("LevelType", row.LevelType);
    r.Enum("CurrencyType", row.CurrencyType);
    r.Enum("BoosterType", row.BoosterType);
    r.Enum("ChestType", row.ChestType);
    r.Enum("CharacterType", row.CharacterType);
    r.Enum("EnemyType", row.EnemyType);
    r.Enum("BossType", row.BossType);
}

RecordJson WriteQuest(const QuestDB& quest) {
    RecordJson j = RecordJson::object();
    j["QuestID"] = quest.QuestID;
    j["QuestType"] = Num(quest.QuestType);
    j["CollectionType"] = Num(quest.CollectionType);
    j["LstRequest"] = ArrayOf(quest.LstRequest, [](const RequestDB& request) {
        RecordJson r = RecordJson::object();
        r["RequestID"] = request.RequestID;
        r["Claimed"] = request.Claimed;
        return r;
    });
    WriteSubtypes(j, quest);
    return j;
}

RecordJson WriteProgress(const ProgressQuestDB& counter) {
    RecordJson j = RecordJson::object();
    j["Progress"] = counter.Progress;
    j["QuestType"] = Num(counter.QuestType);
    j["CollectionType"] = Num(counter.CollectionType);
    WriteSubtypes(j, counter);
    return j;
}

void ReadQuest(const RecordJson& node, const std::string& path, QuestDB& quest, std::string& error) {
    RecordReader r(node, path, error);
    r.Int("QuestID", quest.QuestID);
    r.Enum("QuestType", quest.QuestType);
    r.Enum("CollectionType", quest.CollectionType);
    r.Array("LstRequest", [&](const RecordJson& element, const std::string& at) {
        RequestDB request;
        RecordReader rr(element, at, error);
        rr.Int("RequestID", request.RequestID);
        rr.Bool("Claimed", request.Claimed);
        if (rr.Finish()) quest.LstRequest.push_back(request);
    });
    ReadSubtypes(r, quest);
    r.Finish();
}

void ReadProgressList(RecordReader& r, std::string_view name, std::deque<ProgressQuestDB>& list, std::string& error) {
    r.Array(name, [&](const RecordJson& element, const std::string& at) {
        ProgressQuestDB counter;
        RecordReader cr(element, at, error);
        cr.Int("Progress", counter.Progress);
        cr.Enum("QuestType", counter.QuestType);
        cr.Enum("CollectionType", counter.CollectionType);
        ReadSubtypes(cr, counter);
        if (cr.Finish()) list.push_back(counter);
    });
}

}  // namespace

std::string ToJsonText(const MapScrollingDB& record) {
    RecordJson j = RecordJson::object();
    j["MaxLevelReached"] = record.MaxLevelReached;
    j["LstMapDB"] = ArrayOf(record.LstMapDB, WriteMap);
    return j.dump();
}

bool FromJsonText(std::string_view text, MapScrollingDB& out, std::string& error) {
    RecordJson j;
    if (!ParseText(text, j, error)) return false;
    MapScrollingDB record;
    RecordReader r(j, "MapScrollingDB", error);
    r.Int("MaxLevelReached", record.MaxLevelReached);
    r.Array("LstMapDB", [&](const RecordJson& element, const std::string& at) {
        MapDB map;
        ReadMap(element, at, map, error);
        if (error.empty()) record.LstMapDB.push_back(std::move(map));
    });
    if (!r.Finish()) return false;
    out = std::move(record);
    return true;
}

std::string ToJsonText(const InventoryDB& record) {
    RecordJson j = RecordJson::object();
    j["CurrencyItemDB"] = WriteList(record.CurrencyItemDB);
    j["BoosterItemDB"] = WriteList(record.BoosterItemDB);
    j["ShardItemDB"] = WriteList(record.ShardItemDB);
    j["EventItemDB"] = WriteList(record.EventItemDB);
    j["CharacterItemDB"] = WriteList(record.CharacterItemDB);
    j["ChestItemDB"] = WriteList(record.ChestItemDB);
    RecordJson selected = RecordJson::object();
    selected["InventoryType"] = Num(record.CharSelectedDB.InventoryType);
    selected["CharacterType"] = Num(record.CharSelectedDB.CharacterType);
    selected["GroupType"] = Num(record.CharSelectedDB.GroupType);
    j["CharSelectedDB"] = std::move(selected);
    return j.dump();
}

bool FromJsonText(std::string_view text, InventoryDB& out, std::string& error) {
    RecordJson j;
    if (!ParseText(text, j, error)) return false;
    InventoryDB record;
    RecordReader r(j, "InventoryDB", error);
    r.Object("CurrencyItemDB", [&](const RecordJson& n, const std::string& at) { ReadList(n, at, record.CurrencyItemDB, error); });
    r.Object("BoosterItemDB", [&](const RecordJson& n, const std::string& at) { ReadList(n, at, record.BoosterItemDB, error); });
    r.Object("ShardItemDB", [&](const RecordJson& n, const std::string& at) { ReadList(n, at, record.ShardItemDB, error); });
    r.Object("EventItemDB", [&](const RecordJson& n, const std::string& at) { ReadList(n, at, record.EventItemDB, error); });
    r.Object("CharacterItemDB", [&](const RecordJson& n, const std::string& at) { ReadList(n, at, record.CharacterItemDB, error); });
    r.Object("ChestItemDB", [&](const RecordJson& n, const std::string& at) { ReadList(n, at, record.ChestItemDB, error); });
    r.Object("CharSelectedDB", [&](const RecordJson& n, const std::string& at) {
        RecordReader sr(n, at, error);
        sr.Enum("InventoryType", record.CharSelectedDB.InventoryType);
        sr.Enum("CharacterType", record.CharSelectedDB.CharacterType);
        sr.Enum("GroupType", record.CharSelectedDB.GroupType);
        sr.Finish();
    });
    if (!r.Finish()) return false;
    out = std::move(record);
    return true;
}

std::string ToJsonText(const DailyRewardDB& record) {
    RecordJson j = RecordJson::object();
    j["Ticks"] = record.Ticks;
    j["LstDayReward"] = ArrayOf(record.LstDayReward, WriteDay);
    return j.dump();
}

bool FromJsonText(std::string_view text, DailyRewardDB& out, std::string& error) {
    RecordJson j;
    if (!ParseText(text, j, error)) return false;
    DailyRewardDB record;
    RecordReader r(j, "DailyRewardDB", error);
    r.Int64("Ticks", record.Ticks);
    r.Array("LstDayReward", [&](const RecordJson& element, const std::string& at) {
        DayRewardDB day;
        RecordReader dr(element, at, error);
        dr.Int("Id", day.Id);
        dr.Bool("Completed", day.Completed);
        dr.Bool("Claimed", day.Claimed);
        dr.Int64("TickLogin", day.TickLogin);
        if (dr.Finish()) record.LstDayReward.push_back(day);
    });
    if (!r.Finish()) return false;
    out = std::move(record);
    return true;
}

std::string ToJsonText(const MissionDB& record) {
    RecordJson j = RecordJson::object();
    j["Ticks"] = record.Ticks;
    j["LstMissionTypeDB"] = ArrayOf(record.LstMissionTypeDB, [](const MissionTypeDB& type) {
        RecordJson t = RecordJson::object();
        t["MissionType"] = Num(type.MissionType);
        t["LstQuest"] = ArrayOf(type.LstQuest, WriteQuest);
        return t;
    });
    j["LstDailyProgressDB"] = ArrayOf(record.LstDailyProgressDB, WriteProgress);
    j["LstTotalProgressDB"] = ArrayOf(record.LstTotalProgressDB, WriteProgress);
    return j.dump();
}

bool FromJsonText(std::string_view text, MissionDB& out, std::string& error) {
    RecordJson j;
    if (!ParseText(text, j, error)) return false;
    MissionDB record;
    RecordReader r(j, "MissionDB", error);
    r.Int64("Ticks", record.Ticks);
    r.Array("LstMissionTypeDB", [&](const RecordJson& element, const std::string& at) {
        MissionTypeDB type;
        RecordReader tr(element, at, error);
        tr.Enum("MissionType", type.MissionType);
        tr.Array("LstQuest", [&](const RecordJson& q, const std::string& qat) {
            QuestDB quest;
            ReadQuest(q, qat, quest, error);
            if (error.empty()) type.LstQuest.push_back(std::move(quest));
        });
        if (tr.Finish()) record.LstMissionTypeDB.push_back(std::move(type));
    });
    ReadProgressList(r, "LstDailyProgressDB", record.LstDailyProgressDB, error);
    ReadProgressList(r, "LstTotalProgressDB", record.LstTotalProgressDB, error);
    if (!r.Finish()) return false;
    out = std::move(record);
    return true;
}

}  // namespace kuvo
