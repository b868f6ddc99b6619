#pragma once
// The daily-reward record, stored under "DAILY_REWARD", and its authored days.
#include "game/core/records/PrizeData.h"

#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace kuvo {

struct DayRewardDB {
    int32_t Id = 0;             // the authored day's IdDay
    bool Completed = false;     // the day has become claimable
    bool Claimed = false;       // its prizes have been granted
    int64_t TickLogin = 0;      // UTC ticks of the moment it became claimable

    template <class Self, class V> static void Describe(Self& self, V& v) {
        v("Id", self.Id);
        v("Completed", self.Completed);
        v("Claimed", self.Claimed);
        v("TickLogin", self.TickLogin);
    }
};

class DailyRewardDB {
public:
    int64_t Ticks = 0;          // UTC ticks of the last new-day check that found a new date
    std::deque<DayRewardDB> LstDayReward;

    // First entry with that Id; a miss logs "Can't find DayRewardSO with id: {0}".
    DayRewardDB* FindDayRewardWithID(int32_t id);
    // Id of the first unclaimed day in ascending Id order; -1 when every day is claimed.
    int32_t CurrentDay() const;

    // One new UTC date makes the first unclaimed day claimable (unless it already is) and
    // moves Ticks. False, with nothing changed, on the same date or a clock set back.
    bool ApplyNewDay(int64_t nowTicks);

    template <class Self, class V> static void Describe(Self& self, V& v) {
        v("Ticks", self.Ticks);
        v("LstDayReward", self.LstDayReward);
    }
};

struct DayDataSO {
    int32_t IdDay = 0;
    std::string NameDate;
    std::vector<PrizeData> LstPrize;
};

class DailyRewardDataSO {
public:
    std::vector<DayDataSO> LstDay;

    // First day with that IdDay; a miss logs "Can't find DayDataSO with id: {0}".
    const DayDataSO* FindDayRewardWithID(int32_t id) const;
};

// Ticks 0 and one unclaimed, locked day per authored day, in order.
DailyRewardDB BuildFirstRunDailyReward(const DailyRewardDataSO& catalogue);
// Appends the days authored since the record was made. True when any was added.
bool MergeDailyRewardCatalogue(DailyRewardDB& record, const DailyRewardDataSO& catalogue);

}  // namespace kuvo
