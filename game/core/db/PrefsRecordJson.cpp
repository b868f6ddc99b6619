// The JSON text of the four preference-store records. Writers emit members in declaration
// order, base fields first; readers accept exactly those members (see RecordJson.h).
#include "game/core/db/DBStore.h"
#include "game/core/db/PrefsRecordJson.h"

#include <charconv>
#include <cmath>
#include <string_view>
#include <type_traits>

namespace kuvo {

namespace {

using prefsjson::RecordJson;
using RecordReader = prefsjson::Reader;

// Writes the record text straight into one string: the records hold only numbers, booleans,
// lists and nested records, so no escaping is needed, and no JSON tree is built per save.
class TextOut {
public:
    // Room for 4096 characters is set aside at the start, so a short record is built without
    // moving the string as it grows.
    TextOut() { text.reserve(4096); }
    // The comma before the brace belongs to the enclosing list, so Separate runs first; after
    // that, first is set for the members of the new object.
    void Begin() { Separate(); text.push_back('{'); first = true; }
    void Begin(const char* name) { Key(name); text.push_back('{'); first = true; }
    // One flag is enough for all levels of nesting: a container that has just had a child closed
    // inside it can't be empty, so first is false and the next sibling gets its comma.
    void End() { text.push_back('}'); first = false; }
    void BeginArray(const char* name) { Key(name); text.push_back('['); first = true; }
    void EndArray() { text.push_back(']'); first = false; }
    void Field(const char* name, int64_t value) {
        Key(name);
        // The longest 64-bit value, -9223372036854775808, has 20 characters, so 24 always suffice.
        // std::to_chars writes no end mark, so the length comes from result.ptr.
        char buffer[24];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        text.append(buffer, result.ptr);
    }
    void Field(const char* name, int32_t value) { Field(name, static_cast<int64_t>(value)); }
    // Enums are stored as their numbers, so giving an enumerator another value changes what
    // already stored records mean.
    template <typename E> requires std::is_enum_v<E> void Field(const char* name, E value) {
        Field(name, static_cast<int64_t>(value));
    }
    // Without this overload a bool would be taken as an integer and written as 0 or 1.
    void Field(const char* name, bool value) {
        Key(name);
        text.append(value ? "true" : "false");
    }
    // The shortest text that reads back as the same float, always with a decimal point.
    void Field(const char* name, float value) {
        Key(name);
        if (!std::isfinite(value)) value = 0.0f;   // JSON has no NaN or infinity
        char buffer[32];
        const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
        const std::string_view written(buffer, static_cast<size_t>(result.ptr - buffer));
        text.append(written);
        // 5.0f is first written as "5" and becomes "5.0"; "0.25" and "1e+20" are left as they are.
        // The suffix keeps a whole number recognisable as a float in the JSON.
        if (written.find_first_of(".e") == std::string_view::npos) text.append(".0");
    }
    // Moves the string out, so the writer is finished after this call.
    std::string Take() { return std::move(text); }

private:
    // Writes the comma before an element, not after it, so no comma is left over before a closing
    // bracket. The first element clears the flag and gets none.
    void Separate() {
        if (!first) text.push_back(',');
        first = false;
    }
    // The name goes in unescaped, so it must be a plain literal without quotes or backslashes.
    void Key(const char* name) {
        Separate();
        text.push_back('"');
        text.append(name);
        text.append("\":");
    }
    std::string text;
    bool first = true;
};

// Puts the braces around each item, so write must emit only the item's fields. Two levels give
// "LstLevelDB":[{"LevelID":1,"StarReceived":3},{"LevelID":2,"StarReceived":0}], and an empty list
// gives "LstLevelDB":[].
template <typename List, typename Write> void ArrayOf(TextOut& out, const char* name, const List& list, Write write) {
    out.BeginArray(name);
    for (const auto& item : list) {
        out.Begin();
        write(out, item);
        out.End();
    }
    out.EndArray();
}

bool ParseText(std::string_view text, RecordJson& out, std::string& error) {
    // The last argument turns exceptions off, so broken text comes back as a discarded value and
    // not as a throw. This step checks syntax only; members and types are left to the readers.
    out = RecordJson::parse(text, nullptr, false);
    if (out.is_discarded()) {
        error = "text is not JSON";
        return false;
    }
    return true;
}

// ---- level map ------------------------------------------------------------------------------

void WriteLevel(TextOut& out, const LevelDB& level) {
    out.Field("LevelID", level.LevelID);
    out.Field("StarReceived", level.StarReceived);
}

void WriteMap(TextOut& out, const MapDB& map) {
    out.Field("MapID", map.MapID);
    ArrayOf(out, "LstLevelDB", map.LstLevelDB, WriteLevel);
}

// Returns no result: a failure is left in error, the string that the readers of all levels share,
// and the caller tests that.
void ReadMap(const RecordJson& node, const std::string& path, MapDB& map, std::string& error) {
    RecordReader r(node, path, error);
    r.Int("MapID", map.MapID);
    r.Array("LstLevelDB", [&](const RecordJson& element, const std::string& at) {
        // A new level for each element, so no value of the element before can show through.
        LevelDB level;
        RecordReader lr(element, at, error);
        lr.Int("LevelID", level.LevelID);
        lr.Int("StarReceived", level.StarReceived);
        // An element is added only when its reader finished well, so the list holds no half-read
        // level.
        if (lr.Finish()) map.LstLevelDB.push_back(level);
    });
    r.Finish();
}

// ---- inventory ------------------------------------------------------------------------------

void WriteBase(TextOut& out, const BaseItemDB& item) {
    out.Field("ItemID", item.ItemID);
    out.Field("Amount", item.Amount);
}

// One overload for each item kind, picked by the item type of the list. A new kind needs an
// overload here and one of ReadFields with the same names, or its list can't be written and read
// back.
void WriteItem(TextOut& out, const CurrencyItemDB& item) {
    WriteBase(out, item);
    out.Field("CurrencyType", item.CurrencyType);
    out.Field("ElapsedRecoveryTime", item.ElapsedRecoveryTime);
    out.Field("LastRecoveryTick", item.LastRecoveryTick);
}
void WriteItem(TextOut& out, const BoosterItemDB& item) {
    WriteBase(out, item);
    out.Field("BoosterType", item.BoosterType);
}
void WriteItem(TextOut& out, const ShardItemDB& item) {
    WriteBase(out, item);
    out.Field("ShardType", item.ShardType);
    out.Field("RandomItemType", item.RandomItemType);
}
void WriteItem(TextOut& out, const EventItemDB& item) {
    WriteBase(out, item);
    out.Field("EventType", item.EventType);
}
void WriteItem(TextOut& out, const CharacterItemDB& item) {
    WriteBase(out, item);
    out.Field("CharacterType", item.CharacterType);
    out.Field("GroupType", item.GroupType);
    out.Field("Unlock", item.Unlock);
}
void WriteItem(TextOut& out, const ChestItemDB& item) {
    WriteBase(out, item);
    out.Field("ChestType", item.ChestType);
    // The rewards are nested in the chest's own object, as the last member after ChestType.
    ArrayOf(out, "LstRewardChestDB", item.LstRewardChestDB, [](TextOut& o, const RewardChestDB& reward) {
        o.Field("ItemRewardID", reward.ItemRewardID);
        o.Field("OpenedAmount", reward.OpenedAmount);
    });
}

// Reads only the fields of the kind itself; ReadList has read ItemID and Amount by then. The error
// parameter is unnamed where no nested reader needs it, but must be there because ReadList makes
// the same call for all kinds.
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
// The one kind with a list of its own, so it passes error on to a reader for each reward.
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

template <typename T> void WriteList(TextOut& out, const char* name, const ItemInventoryDB<T>& list) {
    out.Begin(name);
    out.Field("InventoryType", list.InventoryType);
    // The lambda is needed because WriteItem is overloaded: the bare name would not tell ArrayOf
    // which function to take.
    ArrayOf(out, "LstItem", list.LstItem, [](TextOut& o, const T& item) { WriteItem(o, item); });
    out.End();
}

// Reads what WriteList wrote, for whichever item type the list holds. Failures go into the shared
// error, as there is no result to return.
template <typename T>
void ReadList(const RecordJson& node, const std::string& path, ItemInventoryDB<T>& list, std::string& error) {
    RecordReader r(node, path, error);
    r.Enum("InventoryType", list.InventoryType);
    r.Array("LstItem", [&](const RecordJson& element, const std::string& at) {
        T item;
        RecordReader ir(element, at, error);
        ir.Int("ItemID", item.ItemID);
        ir.Int("Amount", item.Amount);
        // The overload is chosen by T and goes on with the same reader, so Finish below judges the
        // base fields and the kind's own fields together.
        ReadFields(ir, item, error);
        if (ir.Finish()) list.LstItem.push_back(item);
    });
    r.Finish();
}

// ---- daily reward ---------------------------------------------------------------------------

void WriteDay(TextOut& out, const DayRewardDB& day) {
    out.Field("Id", day.Id);
    out.Field("Completed", day.Completed);
    out.Field("Claimed", day.Claimed);
    out.Field("TickLogin", day.TickLogin);
}

// ---- missions -------------------------------------------------------------------------------

template <typename T> void WriteSubtypes(TextOut& out, const T& row) {
    out.Field("LoginType", row.LoginType);
    out.Field("LevelType", row.LevelType);
    out.Field("CurrencyType", row.CurrencyType);
    out.Field("BoosterType", row.BoosterType);
    out.Field("ChestType", row.ChestType);
    out.Field("CharacterType", row.CharacterType);
    out.Field("EnemyType", row.EnemyType);
    out.Field("BossType", row.BossType);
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

void WriteQuest(TextOut& out, const QuestDB& quest) {
    out.Field("QuestID", quest.QuestID);
    out.Field("QuestType", quest.QuestType);
    out.Field("CollectionType", quest.CollectionType);
    ArrayOf(out, "LstRequest", quest.LstRequest, [](TextOut& o, const RequestDB& request) {
        o.Field("RequestID", request.RequestID);
        o.Field("Claimed", request.Claimed);
    });
    // Comes after the request list to keep the order of members.
    WriteSubtypes(out, quest);
}

void WriteProgress(TextOut& out, const ProgressQuestDB& counter) {
    out.Field("Progress", counter.Progress);
    out.Field("QuestType", counter.QuestType);
    out.Field("CollectionType", counter.CollectionType);
    WriteSubtypes(out, counter);
}

// Like ReadMap, reports through error alone; the caller keeps the quest only if that string is
// still empty.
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

// Serves the daily and the total counters, which differ in name only. It adds to the list it is
// given, so that list should start empty, as it does in a new record.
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

// With level 5 reached and no maps, the text is {"MaxLevelReached":5,"LstMapDB":[]}.
std::string ToJsonText(const MapScrollingDB& record) {
    TextOut out;
    out.Begin();
    out.Field("MaxLevelReached", record.MaxLevelReached);
    ArrayOf(out, "LstMapDB", record.LstMapDB, WriteMap);
    out.End();
    return out.Take();
}

bool FromJsonText(std::string_view text, MapScrollingDB& out, std::string& error) {
    RecordJson j;
    if (!ParseText(text, j, error)) return false;
    // Everything is read into a local record and moved to out at the very end, so a failure at any
    // depth leaves the caller's record untouched. The other FromJsonText overloads work the same
    // way.
    MapScrollingDB record;
    // The name starts the path that is handed down to nested readers, which use it to say where
    // they are.
    RecordReader r(j, "MapScrollingDB", error);
    r.Int("MaxLevelReached", record.MaxLevelReached);
    r.Array("LstMapDB", [&](const RecordJson& element, const std::string& at) {
        MapDB map;
        ReadMap(element, at, map, error);
        // ReadMap gives no result, so an empty error is the sign of a whole map. The string comes
        // from the caller and should be empty at the call, as the one in LoadRecord is.
        if (error.empty()) record.LstMapDB.push_back(std::move(map));
    });
    // The failures of nested readers are not returned on the way up; this is the one place where
    // the whole record is accepted or refused.
    if (!r.Finish()) return false;
    out = std::move(record);
    return true;
}

std::string ToJsonText(const InventoryDB& record) {
    TextOut out;
    out.Begin();
    WriteList(out, "CurrencyItemDB", record.CurrencyItemDB);
    WriteList(out, "BoosterItemDB", record.BoosterItemDB);
    WriteList(out, "ShardItemDB", record.ShardItemDB);
    WriteList(out, "EventItemDB", record.EventItemDB);
    WriteList(out, "CharacterItemDB", record.CharacterItemDB);
    WriteList(out, "ChestItemDB", record.ChestItemDB);
    // The selected character is an object of its own beside the six lists, so the first End below
    // closes it and the second closes the record.
    out.Begin("CharSelectedDB");
    out.Field("InventoryType", record.CharSelectedDB.InventoryType);
    out.Field("CharacterType", record.CharSelectedDB.CharacterType);
    out.Field("GroupType", record.CharSelectedDB.GroupType);
    out.End();
    out.End();
    return out.Take();
}

bool FromJsonText(std::string_view text, InventoryDB& out, std::string& error) {
    RecordJson j;
    if (!ParseText(text, j, error)) return false;
    InventoryDB record;
    RecordReader r(j, "InventoryDB", error);
    // Object hands the member's node and path to ReadList. The item type follows from the list
    // passed in, so a list read under another list's name would still compile.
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
        // The result is not used here: the reader writes to the same error as the outer one, and
        // the outer Finish decides about the record.
        sr.Finish();
    });
    if (!r.Finish()) return false;
    out = std::move(record);
    return true;
}

std::string ToJsonText(const DailyRewardDB& record) {
    TextOut out;
    out.Begin();
    out.Field("Ticks", record.Ticks);
    ArrayOf(out, "LstDayReward", record.LstDayReward, WriteDay);
    out.End();
    return out.Take();
}

bool FromJsonText(std::string_view text, DailyRewardDB& out, std::string& error) {
    RecordJson j;
    if (!ParseText(text, j, error)) return false;
    DailyRewardDB record;
    RecordReader r(j, "DailyRewardDB", error);
    // Tick counts are read as 64-bit values to match the int64_t fields they are written from; the
    // plain Int is for small numbers such as Id.
    r.Int64("Ticks", record.Ticks);
    r.Array("LstDayReward", [&](const RecordJson& element, const std::string& at) {
        DayRewardDB day;
        RecordReader dr(element, at, error);
        dr.Int("Id", day.Id);
        dr.Bool("Completed", day.Completed);
        dr.Bool("Claimed", day.Claimed);
        dr.Int64("TickLogin", day.TickLogin);
        // Days are added in the order of the text, which is the order in which they were written.
        if (dr.Finish()) record.LstDayReward.push_back(day);
    });
    if (!r.Finish()) return false;
    out = std::move(record);
    return true;
}

std::string ToJsonText(const MissionDB& record) {
    TextOut out;
    out.Begin();
    out.Field("Ticks", record.Ticks);
    // Three levels of lists are nested here: types hold quests, and WriteQuest adds the requests
    // of each quest. All of them write to the same TextOut, so the commas stay right across the
    // levels.
    ArrayOf(out, "LstMissionTypeDB", record.LstMissionTypeDB, [](TextOut& o, const MissionTypeDB& type) {
        o.Field("MissionType", type.MissionType);
        ArrayOf(o, "LstQuest", type.LstQuest, WriteQuest);
    });
    ArrayOf(out, "LstDailyProgressDB", record.LstDailyProgressDB, WriteProgress);
    ArrayOf(out, "LstTotalProgressDB", record.LstTotalProgressDB, WriteProgress);
    out.End();
    return out.Take();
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
            // Declared inside the callback, so each quest starts with an empty request list and
            // default subtypes.
            QuestDB quest;
            ReadQuest(q, qat, quest, error);
            if (error.empty()) type.LstQuest.push_back(std::move(quest));
        });
        // The type is added after its quests have been read, and it is moved, so its quest list is
        // not copied.
        if (tr.Finish()) record.LstMissionTypeDB.push_back(std::move(type));
    });
    // Both lists go through one function, so a counter has the same members in either; the name
    // alone decides which list is filled.
    ReadProgressList(r, "LstDailyProgressDB", record.LstDailyProgressDB, error);
    ReadProgressList(r, "LstTotalProgressDB", record.LstTotalProgressDB, error);
    if (!r.Finish()) return false;
    out = std::move(record);
    return true;
}

}  // namespace kuvo
