#pragma once
// What both stores do with a stored text that can't be read: an error in the log that names the
// record, why it can't be read and what happens instead, and the text kept under a name of its
// own beside the record, "<name>.corrupt-<UTC time>" ("-2", "-3", ... when that name is taken
// already), so a copy kept from an earlier corruption is never overwritten. The text itself is
// never quoted in the log: records hold account ids.
#include <string>
#include <string_view>

namespace kuvo {

enum class RecordPlace {
    PreferenceStore,  // `name` is the record's key
    DataFolder        // `name` is the record file's name in the data folder ("data/GAME_DB.json")
};

// Keeps `text` aside and returns the name it was kept under; empty (logged) when it can't be written.
std::string KeepUnreadableText(RecordPlace place, std::string_view name, std::string_view text);

// Logs "Error: the stored <what> can't be read (<problem>); <outcome>, the old text is kept as
// <name kept under>" after keeping the text aside. `what` names the record ("INVENTORY record").
void ReportUnreadableText(RecordPlace place, std::string_view name, std::string_view text, std::string_view what,
                          std::string_view problem, std::string_view outcome);

}  // namespace kuvo
