/*
 * Builds one ordered JSON object from the records held in memory, encoding each with EncodeRecord
 * and parsing that text back into a tree. DataManager's static holders go in first, then the
 * values of the current DBStore, so the members come out in a fixed order. Register hands
 * StateDump a callback that runs Build again on each call, so a dump shows the records as they are
 * at that moment.
 */
#include "game/core/save/RecordsDumpSection.h"

#include "engine/driver/StateDump.h"
#include "game/core/db/DBStore.h"
#include "game/core/save/DataManager.h"
#include "game/core/save/DataName.h"
#include "game/core/serialization/RecordJson.h"

#include <string>
#include <string_view>

namespace kuvo {
namespace {

using Json = nlohmann::ordered_json;

// The stored text, decoded, so the dump shows exactly the members and values a save writes.
Json Decoded(const std::string& text) {
    // With exceptions off, a failed parse gives a discarded value instead of throwing. The raw
    // text then stands in the dump as a JSON string, and the other records still follow.
    Json value = Json::parse(text, nullptr, /*allow_exceptions=*/false);
    return value.is_discarded() ? Json(text) : value;
}

void AddRecordStore(Json& out) {
    using SaveLoadSystem::DataManager;
    namespace DataName = SaveLoadSystem::DataName;
    out[std::string(DataName::PLAYER_DB)] = Decoded(EncodeRecord(DataManager::playerDB));
    out[std::string(DataName::BOOSTER_DB)] = Decoded(EncodeRecord(DataManager::boosterDB));
    out[std::string(DataName::SETTING_DB)] = Decoded(EncodeRecord(DataManager::settingDB));
    out[std::string(DataName::GAME_DB)] = Decoded(EncodeRecord(DataManager::gameDB));
    out[std::string(DataName::SHOP_DB)] = Decoded(EncodeRecord(DataManager::shopDB));
    out[std::string(DataName::ANALYTIC_DB)] = Decoded(EncodeRecord(DataManager::analyticDB));
    out[std::string(DataName::TUTORIAL_DB)] = Decoded(EncodeRecord(DataManager::tutorialDB));
}

void AddDataStore(Json& out) {
    DBStore* store = DBStore::Current();
    auto put = [&out](std::string_view key, Json value) { out[std::string(key)] = std::move(value); };
    // Without a store the same five keys are added in the same order with null, so the shape of
    // the dump doesn't depend on start-up.
    if (store == nullptr) {
        for (std::string_view key : {DBStore::KEY_FREE_INITIALIZED, DBStore::KEY_MAP_SCROLLING, DBStore::KEY_INVENTORY,
                                     DBStore::KEY_DAILY_REWARD, DBStore::KEY_MISSION})
            put(key, nullptr);
        return;
    }
    // The flag goes in directly, since it isn't a record with a text to decode.
    put(DBStore::KEY_FREE_INITIALIZED, store->FREE_INITIALIZED());
    put(DBStore::KEY_MAP_SCROLLING, Decoded(EncodeRecord(store->MAP_SCROLLING())));
    put(DBStore::KEY_INVENTORY, Decoded(EncodeRecord(store->INVENTORY())));
    put(DBStore::KEY_DAILY_REWARD, Decoded(EncodeRecord(store->DAILY_REWARD())));
    put(DBStore::KEY_MISSION, Decoded(EncodeRecord(store->MISSION())));
}

}  // namespace

nlohmann::ordered_json RecordsDumpSection::Build() {
    Json records = Json::object();
    AddRecordStore(records);
    AddDataStore(records);
    return records;
}

void RecordsDumpSection::Register() {
    // Kept for the whole program: the registries outlive static objects.
    static engine::DriverRegistration registration;
    registration = engine::StateDump::AddSection(SECTION_NAME, [](engine::StateDump::Json& out) { out = Build(); });
}

}  // namespace kuvo
