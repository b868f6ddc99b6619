#pragma once
// The analytics record ("ANALYTIC_DB"): the once-only events already sent, and the day of
// the month on which each once-a-day event was last sent.
#include "game/core/serialization/Dictionary.h"
#include "game/core/save/ISaveable.h"

#include <string>
#include <vector>

namespace kuvo::SaveLoadSystem {

struct AnalyticDB : ISaveable {
    std::vector<std::string> ListKeyOnce;
    Dictionary<std::string, int> DictDailyEvent;   // event name -> UTC day of the month

    // True (and saved) the first time `key` is seen; false afterwards.
    bool AddKeyOnce(const std::string& key);
    // True when `key` was not yet sent on today's UTC day of the month; not saved here, the
    // change reaches storage with the record's next save.
    bool AddEventOnceDaily(const std::string& key);
    bool Save() const;

    template <class Self, class V> static void Describe(Self& self, V& v) {
        v("Id", self.Id);
        v("ListKeyOnce", self.ListKeyOnce);
        v("DictDailyEvent", self.DictDailyEvent);
    }
};

}  // namespace kuvo::SaveLoadSystem
