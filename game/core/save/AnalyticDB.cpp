/*
 * Answers whether an analytics event is still due and records the key in the same call, so asking
 * again gives false.
 */
#include "game/core/save/AnalyticDB.h"

#include "game/core/save/DataName.h"
#include "game/core/save/RecordMath.h"
#include "game/core/save/SaveLoadManager.h"

#include <algorithm>

namespace kuvo::SaveLoadSystem {

bool AnalyticDB::AddKeyOnce(const std::string& key) {
    if (std::find(ListKeyOnce.begin(), ListKeyOnce.end(), key) != ListKeyOnce.end()) return false;
    ListKeyOnce.push_back(key);
    Save();
    return true;
}

bool AnalyticDB::AddEventOnceDaily(const std::string& key) {
    const int today = UtcDayOfMonth();
    int* day = DictDailyEvent.Find(key);
    // With today 14, a stored 14 answers false, while a stored 13 or no entry answers true.
    if (day != nullptr && *day == today) return false;
    DictDailyEvent.Set(key, today);
    return true;
}

bool AnalyticDB::Save() const { return SaveLoadManager::SaveData(DataName::ANALYTIC_DB, *this); }

}  // namespace kuvo::SaveLoadSystem
