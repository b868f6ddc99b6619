#pragma once
// The state dump's "records" member: the twelve saved records, each decoded from the text its
// store would write for it now (the record store's seven held records, the data store's five),
// under its storage key:
//   "PLAYER_DB", "BOOSTER_DB", "SETTING_DB", "GAME_DB", "SHOP_DB", "ANALYTIC_DB", "TUTORIAL_DB",
//   "FREE_INITIALIZED" (true or false), "MAP_SCROLLING", "INVENTORY", "DAILY_REWARD", "MISSION".
// The data store's records read null while no data store is running (before start-up).
#include <nlohmann/json.hpp>

namespace kuvo {

class RecordsDumpSection {
public:
    static constexpr const char* SECTION_NAME = "records";

    // Adds the section for the rest of the program; a later call replaces it.
    static void Register();
    static nlohmann::ordered_json Build();
};

}  // namespace kuvo
