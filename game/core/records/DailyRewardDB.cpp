/*
 * Tracks which daily rewards are locked, claimable or claimed, and keeps that record in step with
 * the authored days. A record starts from the catalogue and gains later days by merging; a new UTC
 * date then unlocks at most one day.
 */
#include "game/core/records/DailyRewardDB.h"

#include "engine/core/Debug.h"
#include "game/core/records/TickDate.h"

#include <algorithm>

namespace kuvo {

using engine::Debug;

DayRewardDB* DailyRewardDB::FindDayRewardWithID(int32_t id) {
    for (DayRewardDB& day : LstDayReward)
        if (day.Id == id) return &day;
    Debug::LogErrorFormat("Can't find DayRewardSO with id: {0}", id);
    return nullptr;
}

int32_t DailyRewardDB::CurrentDay() const {
    std::vector<const DayRewardDB*> byId;
    for (const DayRewardDB& day : LstDayReward) byId.push_back(&day);
    // Sorts pointers so the stored order stays untouched. With Ids 3, 1, 2 stored and only 1
    // claimed, the result is 2.
    std::stable_sort(byId.begin(), byId.end(), [](const DayRewardDB* a, const DayRewardDB* b) { return a->Id < b->Id; });
    for (const DayRewardDB* day : byId)
        if (!day->Claimed) return day->Id;
    return -1;
}

bool DailyRewardDB::ApplyNewDay(int64_t nowTicks) {
    if (!IsLaterUtcDate(nowTicks, Ticks)) return false;
    for (DayRewardDB& day : LstDayReward) {
        if (day.Claimed) continue;
        if (!day.Completed) {
            day.TickLogin = nowTicks;
            day.Completed = true;
        }
        // Stops at the first unclaimed day even if it was already claimable, so unclaimed days
        // don't pile up: while day 2 waits to be claimed, day 3 stays locked.
        break;
    }
    Ticks = nowTicks;
    return true;
}

const DayDataSO* DailyRewardDataSO::FindDayRewardWithID(int32_t id) const {
    for (const DayDataSO& day : LstDay)
        if (day.IdDay == id) return &day;
    Debug::LogErrorFormat("Can't find {0} with id: {1}", "DayDataSO", id);
    return nullptr;
}

DailyRewardDB BuildFirstRunDailyReward(const DailyRewardDataSO& catalogue) {
    DailyRewardDB record;
    for (const DayDataSO& day : catalogue.LstDay) record.LstDayReward.push_back(DayRewardDB{day.IdDay, false, false, 0});
    return record;
}

// Matches by Id and leaves existing entries as they are, progress included, so a second merge with
// the same catalogue adds nothing.
bool MergeDailyRewardCatalogue(DailyRewardDB& record, const DailyRewardDataSO& catalogue) {
    bool added = false;
    for (const DayDataSO& day : catalogue.LstDay) {
        const bool present = std::any_of(record.LstDayReward.begin(), record.LstDayReward.end(),
                                         [&](const DayRewardDB& entry) { return entry.Id == day.IdDay; });
        if (!present) {
            record.LstDayReward.push_back(DayRewardDB{day.IdDay, false, false, 0});
            added = true;
        }
    }
    return added;
}

}  // namespace kuvo
