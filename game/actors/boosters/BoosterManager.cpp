/*
 * Loads the booster catalogue and moves booster amounts between stock, loadout and in-play list. A
 * factory reaches its stock and loadout through pointers, so the same methods work on the record's
 * lists or on lists of its own; Builder decides which. For the local player,
 * InitializeInventoryBoosters builds the factory, SelectBooster fills the loadout,
 * InitializePlayerBoosters copies that into play, and UseBooster takes a use off each list and the
 * inventory. Factories for other players are kept by id and start with their in-play list already
 * filled.
 */
#include "game/actors/boosters/BoosterManager.h"

#include "engine/core/Debug.h"
#include "game/core/DBMapping.h"
#include "game/core/analytics/AnalyticManager.h"
#include "game/core/content/AssetReader.h"
#include "game/core/records/InventoryDB.h"
#include "game/core/save/DataManager.h"

#include <algorithm>
#include <string>

namespace kuvo::BoosterSystem {

using SaveLoadSystem::BoosterDB;
using SaveLoadSystem::DataManager;

namespace {

// Read from content on the first call, whichever method makes it, then kept. Returned as a
// changeable reference so that SetBoosterSettings can replace it.
std::vector<std::shared_ptr<BoosterSetting>>& Catalogue() {
    static std::vector<std::shared_ptr<BoosterSetting>> settings =
        BoosterSettingsCatalogue::LoadFrom(AssetReader::ContentDirectory()).ListBoosterSettings;
    return settings;
}

// With withAmount, entries at 0 are passed over, so a caller may take one off the result without
// going below 0. The pointer leads into the list and must not be kept across an insert or erase.
BoosterData* FirstOf(std::vector<BoosterData>& list, BoosterItemType type, bool withAmount) {
    for (BoosterData& entry : list)
        if (entry.boosterType == type && (!withAmount || entry.Amount > 0)) return &entry;
    return nullptr;
}

}  // namespace

// ---- PlayerBooster ----

PlayerBooster::PlayerBooster(std::string id, std::shared_ptr<BoosterSetting> setting, int amount)
    : PlayerID(std::move(id)),
      boosterType(setting != nullptr ? setting->boosterType : BoosterItemType::None),
      boosterSetting(std::move(setting)),
      Amount(amount) {}

bool PlayerBooster::UseBooster() {
    if (Amount < 1) return false;
    --Amount;
    return true;
}

// Asked for another kind this gives null, so callers have to check the result.
std::shared_ptr<BoosterSetting> PlayerBooster::GetBoosterSetting(BoosterItemType type) const {
    return type == boosterType ? boosterSetting : nullptr;
}

// ---- Builder ----

using Factory = BoosterManager::BoosterFactory;

Factory::Builder& Factory::Builder::With(std::string playerId, std::vector<BoosterData>* loadout,
                                         std::vector<BoosterData>* stockList) {
    id = std::move(playerId);
    useBoosterDatas = loadout;
    boosterDatas = stockList;
    return *this;
}

Factory::Builder& Factory::Builder::With(std::string playerId, std::vector<PlayerBoosterData> datas) {
    id = std::move(playerId);
    playerBoosterDatas = std::move(datas);
    return *this;
}

Factory::Builder& Factory::Builder::WithOwnStock(std::vector<BoosterData> list) {
    ownStock = std::move(list);
    return *this;
}

std::unique_ptr<Factory> Factory::Builder::Build() {
    // The constructor is private and open to Builder as a friend, which std::make_unique is not,
    // hence the plain new.
    std::unique_ptr<Factory> factory(new Factory());
    factory->PlayerID = id;
    // Both pointers start at the factory's own lists, so they are never null even when With passed
    // none. They point into the factory itself, which must therefore stay where it was allocated.
    factory->stock = &factory->ownStock;
    factory->loadout = &factory->ownLoadout;
    if (!playerBoosterDatas.empty()) {
        // A factory for another player: every booster starts with one use, whatever its data says.
        factory->playerBoosterDatas = playerBoosterDatas;
        for (const PlayerBoosterData& data : playerBoosterDatas)
            factory->ListPlayerBooster.emplace_back(id, data.boosterSetting, 1);
        // Stock and loadout stay empty in this form. With an empty data list this branch is
        // skipped, and the result is a factory with nothing in play.
        return factory;
    }
    // A stock handed over wins over a list passed to With. It is moved out, so a builder holding
    // one is good for a single Build.
    if (ownStock) factory->ownStock = std::move(*ownStock);
    else if (boosterDatas != nullptr) factory->stock = boosterDatas;
    if (useBoosterDatas != nullptr) factory->loadout = useBoosterDatas;
    return factory;
}

// ---- BoosterFactory ----

std::vector<BoosterData>& Factory::Stock() { return *stock; }
std::vector<BoosterData>& Factory::Loadout() { return *loadout; }
std::vector<BoosterData>& Factory::GetSelectBoosters() { return *loadout; }
const std::vector<BoosterData>& Factory::GetStock() const { return *stock; }

void Factory::SelectBooster(BoosterItemType selectBoosterType, BoosterItemType currentBoosterType,
                            const std::function<void(BoosterItemType)>& callback) {
    // Only an entry with at least one left counts as owned, so a kind at 0 is refused like one
    // that is absent.
    BoosterData* owned = FirstOf(Stock(), selectBoosterType, true);
    if (owned != nullptr && Loadout().size() <= 3) {
        --owned->Amount;
        const BoosterData entry(selectBoosterType, 1);
        // Matched without regard to the amount, so a slot whose booster is used up is also
        // replaced in place and the other slots keep their order.
        if (BoosterData* slot = FirstOf(Loadout(), currentBoosterType, false)) *slot = entry;
        else Loadout().push_back(entry);
        if (callback) callback(currentBoosterType);
    }
    DataManager::boosterDB.SetUseBoosterData(Loadout());
}

void Factory::RemoveUseBooster(BoosterItemType boosterType) {
    std::erase_if(Loadout(), [boosterType](const BoosterData& b) { return b.boosterType == boosterType; });
}

void Factory::InitializePlayerBoosters() {
    // Emptied first, so starting a second level does not list each booster twice.
    ListPlayerBooster.clear();
    const std::string id = DataManager::playerDB.ID.value_or("");
    for (const BoosterData& entry : Loadout()) {
        std::shared_ptr<BoosterSetting> setting = BoosterManager::GetBoosterSetting(entry.boosterType);
        if (setting == nullptr) {
            // A chosen kind that is not offered (its asset is missing or broken) stays out of play.
            engine::Debug::LogErrorFormat(BoosterManager::MISSING_SETTING, EnumName(entry.boosterType));
            continue;
        }
        // The amount is copied, so from here on the in-play count and the loadout entry change
        // separately.
        ListPlayerBooster.emplace_back(id, std::move(setting), entry.Amount);
    }
}

// More than a getter: each call may take from the stock and saves the loadout. ListPlayerBoosters
// reads the same list without that.
std::vector<PlayerBooster>& Factory::GetPlayerBoosters() {
    ReloadPlayerSelectBoosters();
    return ListPlayerBooster;
}

void Factory::UseBooster(BoosterItemType boosterType, const std::function<void(bool)>& callback) {
    for (PlayerBooster& booster : ListPlayerBooster)
        if (booster.boosterType == boosterType) {
            booster.UseBooster();
            break;
        }
    // The in-play use above and this spend are separate counts. With 1 in play, 1 in the loadout
    // and 5 in stock, one use leaves 0, 0 and 4, and the inventory is told to spend 1.
    SpendBooster(boosterType);
    if (callback) callback(true);
}

void Factory::SpendBooster(BoosterItemType boosterType) {
    // Each list is searched for an entry above 0, so a missing or used-up one is skipped and no
    // count here turns negative.
    if (BoosterData* chosen = FirstOf(Loadout(), boosterType, true)) --chosen->Amount;
    if (BoosterData* owned = FirstOf(Stock(), boosterType, true)) --owned->Amount;
    DBMapping::SpendBooster(boosterType, 1);
}

void Factory::TakeBooster(BoosterItemType boosterType, const std::function<void(bool)>& callback) {
    auto found = std::find_if(ListPlayerBooster.begin(), ListPlayerBooster.end(),
                              [boosterType](const PlayerBooster& b) { return b.boosterType == boosterType; });
    // Adding a new kind can move the whole list in memory, so references taken from
    // GetPlayerBoosters must not be held across this call.
    if (found != ListPlayerBooster.end()) found->AddBooster(1);
    else ListPlayerBooster.emplace_back(PlayerID, BoosterManager::GetBoosterSetting(boosterType), 1);
    if (callback) callback(true);
}

void Factory::ReloadPlayerSelectBoosters() {
    for (PlayerBooster& booster : ListPlayerBooster) {
        // Only entries at exactly 0 are refilled, one use each. With 4 in stock, a used-up booster
        // comes back at 1 and the stock drops to 3; with none in stock it stays at 0.
        if (booster.Amount != 0) continue;
        BoosterData* owned = FirstOf(Stock(), booster.boosterType, true);
        if (owned == nullptr) continue;
        --owned->Amount;
        booster.AddBooster(1);
        // Searched without regard to the amount, because after a use the loadout entry usually
        // stands at 0 and would otherwise be missed.
        if (BoosterData* chosen = FirstOf(Loadout(), booster.boosterType, false)) chosen->Amount = 1;
    }
    DataManager::boosterDB.SetUseBoosterData(Loadout());
}

void Factory::ReloadBoosterData() {
    std::vector<BoosterData> fresh = BoosterManager::GetListBoosterData();
    // Only a factory with its own list needs the copy; in normal mode GetListBoosterData has
    // already handed the fresh list to the record.
    if (stock == &ownStock) ownStock = fresh;  // the debug stock, or a factory of its own
    for (BoosterData& chosen : Loadout())
        if (chosen.Amount == 0 && FirstOf(fresh, chosen.boosterType, true) != nullptr) chosen.Amount = 1;
    // Has to follow the refill: an entry at 0 with stock left was just set to 1 and stays, while
    // one without stock is still at 0 and goes.
    std::erase_if(Loadout(), [](const BoosterData& b) { return b.Amount == 0; });
    DataManager::boosterDB.SetUseBoosterData(Loadout());
}

// ---- BoosterManager ----

const std::vector<std::shared_ptr<BoosterSetting>>& BoosterManager::ListBoosterSettings() { return Catalogue(); }

void BoosterManager::SetBoosterSettings(std::vector<std::shared_ptr<BoosterSetting>> settings) {
    // Settings are shared pointers, so boosters already in play keep the ones they were built
    // with.
    Catalogue() = std::move(settings);
}

std::shared_ptr<BoosterSetting> BoosterManager::GetBoosterSetting(BoosterItemType type) {
    for (const auto& setting : Catalogue())
        if (setting != nullptr && setting->boosterType == type) return setting;
    return nullptr;
}

std::vector<BoosterData> BoosterManager::GetListBoosterData() {
    // Returns before the record is touched, so debug amounts do not reach the saved stock.
    if (BoosterDB::IsDebugBooster()) return BoosterDB::GetDebugBoosterDatas();
    std::vector<BoosterData> list;
    // When there is no item list, the result is empty, and that empty list is stored too.
    if (const std::deque<BoosterItemDB>* items = DBMapping::ListBoosterItem())
        for (const BoosterItemDB& item : *items) list.emplace_back(item.BoosterType, item.Amount);
    DataManager::boosterDB.SetInventoryBoosterData(list);
    return list;
}

void BoosterManager::InitializeInventoryBoosters() {
    // Comes first because it refreshes the stock in the record, which the builder is pointed at
    // below.
    std::vector<BoosterData> fresh = GetListBoosterData();
    std::vector<BoosterData>* loadout = &DataManager::boosterDB.GetListUseBoosterData();
    Factory::Builder builder;
    builder.With(DataManager::playerDB.PlayerID(), loadout, &DataManager::boosterDB.ListBoosterData);
    if (BoosterDB::IsDebugBooster()) builder.WithOwnStock(std::move(fresh));
    // Replaces the former factory along with its in-play list, so pointers taken from it end here.
    // The new one has nothing in play until InitializeLocalPlayerBoosters.
    LocalBoosterFactory = builder.Build();
}

void BoosterManager::InitializeLocalPlayerBoosters() {
    if (LocalBoosterFactory != nullptr) LocalBoosterFactory->InitializePlayerBoosters();
}

void BoosterManager::InitializePlayerBoosters(const std::string& id, std::vector<PlayerBoosterData> datas) {
    // A second call for the same id replaces that player's factory and its remaining uses.
    DictBoosterFactory[id] = Factory::Builder().With(id, std::move(datas)).Build();
}

BoosterManager::BoosterFactory* BoosterManager::GetBoosterFactory(const std::string& id) {
    // Uses find, because the index operator would add an empty entry for an unknown id. The map
    // keeps ownership of the result, which is valid until that id is built again or ResetState
    // runs.
    const auto found = DictBoosterFactory.find(id);
    return found != DictBoosterFactory.end() ? found->second.get() : nullptr;
}

void BoosterManager::LogBoosterItemEvents() {
    const std::vector<BoosterData>& chosen = DataManager::boosterDB.GetListUseBoosterData();
    for (const BoosterData& entry : chosen) AnalyticManager::AddStartEvent("SelectBoosterItem", entry.boosterType);
    // Sent even when nothing was chosen, as a count of 0.
    AnalyticManager::AddStartEvent("SelectNumberBooster", std::to_string(chosen.size()));
}

// The catalogue and the booster record are left alone, so a factory built afterwards picks up the
// saved loadout again.
void BoosterManager::ResetState() {
    LocalBoosterFactory.reset();
    DictBoosterFactory.clear();
}

}  // namespace kuvo::BoosterSystem
