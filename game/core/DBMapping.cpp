/*
 * Turns short feature calls into lookups and edits on the inventory and map records of the current
 * DBStore. Simple questions read a record and fall back to a default when the store or entry is
 * absent. Most item changes go through ChangeEntry, which finds one entry, edits it in place and
 * saves the inventory. Currency rewards, including those earned from level stars, meet in
 * AddCurrencyReward, which picks between an installed handler and a direct inventory edit followed
 * by an event. The handler and the level source are hooks shared by all callers and stay installed
 * until replaced.
 */
#include "game/core/DBMapping.h"

#include "game/core/GameConfig.h"
#include "game/core/db/DBStore.h"
#include "game/core/events/EventDispatcher.h"
#include "game/core/save/DataManager.h"
#include "game/core/save/RecordMath.h"
#include "game/core/settings/GameSettings.h"
#include "game/core/records/InventoryDB.h"
#include "game/core/records/MapScrollingDB.h"

#include "engine/core/Debug.h"

#include <algorithm>

namespace kuvo {

namespace {

using SaveLoadSystem::SaturatingAdd;
using SaveLoadSystem::SaturatingSub;

// Whether this is empty decides the path in AddCurrencyReward. While it is set, that method leaves
// the currency entry alone, so storing and announcing the amount is up to the handler.
DBMapping::TempCurrencyHandler tempCurrencyHandler;
std::function<int()> currentLevelSource;

// Fetched afresh on each call, so no store pointer is kept between calls. It may be null.
DBStore* Store() { return DBStore::Current(); }

// Logging does not stop the caller: null still comes back and has to be tested. `what` ends the
// message, as in "Can't find DBController for a booster grant", so pass a phrase that reads well
// there.
DBStore* RequireStore(std::string_view what) {
    DBStore* store = Store();
    if (store == nullptr) engine::Debug::LogErrorFormat("Can't find DBController for {}", what);
    return store;
}

// Asks quietly, without an error log. A missing store and a missing entry both give 0, which a
// caller can't tell from an empty balance.
int CurrencyAmount(CurrencyItemType type) {
    DBStore* store = Store();
    if (store == nullptr) return 0;
    const CurrencyItemDB* entry = store->INVENTORY().GetItemInDB<CurrencyItemDB>(InventoryType::CurrencyItem, type);
    return entry != nullptr ? entry->Amount : 0;
}

// `kind` names the inventory list and one typed key names the entry in it; the other keys stay
// None. Entry has to be the record type that belongs to `kind`. The keys are different enum types,
// so one passed in the wrong position does not compile.
template <typename Entry, typename Change>
void ChangeEntry(std::string_view what, InventoryType kind, Change change, CurrencyItemType currency = CurrencyItemType::None,
                 BoosterItemType booster = BoosterItemType::None, ShardItemType shard = ShardItemType::None,
                 CharacterItemType character = CharacterItemType::None, ChestItemType chest = ChestItemType::None) {
    DBStore* store = RequireStore(what);
    if (store == nullptr) return;
    InventoryDB& inventory = store->INVENTORY();
    Entry* entry = inventory.GetItemInDB<Entry>(kind, currency, booster, shard, EventItemType::None, character, chest);
    // A missing entry skips only the change; the save below still runs.
    if (entry != nullptr) change(*entry);
    inventory.Save();
}

// Without a currency handler: the inventory entry is the truth, and the HUD hears the event.
void GrantCurrencyDirectly(CurrencyItemType type, int amount) {
    // The entry is changed and saved before the event goes out, so a listener that asks for
    // TotalGem gets the new amount.
    ChangeEntry<CurrencyItemDB>("a currency grant", InventoryType::CurrencyItem,
                                [amount](CurrencyItemDB& e) { e.Amount = SaturatingAdd(e.Amount, amount); }, type);
    // Only these three currencies have an event here; another type changes its amount silently.
    switch (type) {
        case CurrencyItemType::Star: EventDispatcher::Push(EventId::CurrencyStar); break;
        case CurrencyItemType::Energy: EventDispatcher::Push(EventId::CurrencyEnergy); break;
        case CurrencyItemType::Gem: EventDispatcher::Push(EventId::CurrencyGem); break;
        default: break;
    }
}

// The comparison is strict: with unlock level 5, a highest level of 5 stays locked and 6 opens.
// The store test is needed because MaxLevelReached falls back to 1, which would open a feature
// whose unlock level is 0.
bool Opens(int unlockLevel) { return Store() != nullptr && unlockLevel < DBMapping::MaxLevelReached(); }

}  // namespace

// Calling an empty std::function throws std::bad_function_call, hence the test.
int DBMapping::CurrenLevel() { return currentLevelSource ? currentLevelSource() : 0; }

int DBMapping::MaxLevelReached() {
    DBStore* store = Store();
    return store != nullptr ? store->MAP_SCROLLING().MaxLevelReached : 1;
}

int DBMapping::TotalGem() { return CurrencyAmount(CurrencyItemType::Gem); }
int DBMapping::TotalEnergy() { return CurrencyAmount(CurrencyItemType::Energy); }
int DBMapping::TotalStar() { return CurrencyAmount(CurrencyItemType::Star); }

// Points at the record's own deque, not a copy. Edits made through it are not saved here; the
// caller has to save the inventory.
std::deque<BoosterItemDB>* DBMapping::ListBoosterItem() {
    DBStore* store = RequireStore("the booster list");
    return store != nullptr ? &store->INVENTORY().BoosterItemDB.LstItem : nullptr;
}

std::deque<CharacterItemDB>* DBMapping::ListCharacterItem() {
    DBStore* store = RequireStore("the character list");
    return store != nullptr ? &store->INVENTORY().CharacterItemDB.LstItem : nullptr;
}

// None stands for a missing store, a missing entry, or an entry that itself has no group.
GroupCharacterType DBMapping::GetGroupCharacterType(CharacterItemType type) {
    DBStore* store = Store();
    if (store == nullptr) return GroupCharacterType::None;
    const CharacterItemDB* entry = store->INVENTORY().GetItemInDB<CharacterItemDB>(
        InventoryType::CharacterItem, CurrencyItemType::None, BoosterItemType::None, ShardItemType::None,
        EventItemType::None, type);
    return entry != nullptr ? entry->GroupType : GroupCharacterType::None;
}

// With the present numbers the daily reward and star chest open at highest level 6, and missions
// at 4.
bool DBMapping::UnlockDailyReward() { return Opens(GameConfig::LEVEL_UNLOCK_DAILY_REWARD); }
bool DBMapping::UnlockMission() { return Opens(GameConfig::LEVEL_UNLOCK_MISSION); }
bool DBMapping::UnlockStarChest() { return Opens(GameConfig::LEVEL_UNLOCK_STARCHEST); }

// There is no store test here. Without a store the fallback level 1 keeps the shop, character and
// inventory tabs shut only because their unlock levels are 1 (1 < 1 is false); an unlock level of
// 0 would open them. With a store they open at 2.
bool DBMapping::UnlockNavigationBarFeature(ContentType type) {
    switch (type) {
        case ContentType::Shop: return GameConfig::LEVEL_UNLOCK_SHOP < MaxLevelReached();
        case ContentType::Character: return GameConfig::LEVEL_UNLOCK_CHARACTER < MaxLevelReached();
        case ContentType::Map: return true;
        case ContentType::Inventory: return GameConfig::LEVEL_UNLOCK_INVENTORY < MaxLevelReached();
        default: return false;
    }
}

void DBMapping::AddBooster(BoosterItemType type, int amount) {
    ChangeEntry<BoosterItemDB>("a booster grant", InventoryType::BoosterItem, [amount](BoosterItemDB& e) { e.Amount = SaturatingAdd(e.Amount, amount); },
                               CurrencyItemType::None, type);
}

void DBMapping::AddShard(ShardItemType type, int amount) {
    ChangeEntry<ShardItemDB>("a shard grant", InventoryType::ShardItem, [amount](ShardItemDB& e) { e.Amount = SaturatingAdd(e.Amount, amount); },
                             CurrencyItemType::None, BoosterItemType::None, type);
}

void DBMapping::AddChest(ChestItemType type, int amount) {
    ChangeEntry<ChestItemDB>("a chest grant", InventoryType::ChestItem, [amount](ChestItemDB& e) { e.Amount = SaturatingAdd(e.Amount, amount); },
                             CurrencyItemType::None, BoosterItemType::None, ShardItemType::None, CharacterItemType::None, type);
}

// Sets fixed values instead of adding, so granting the same character twice leaves the same state.
// Unlike ChangeEntry, it returns without saving when the entry is missing.
void DBMapping::AddCharacter(CharacterItemType type, int /*amount*/) {
    DBStore* store = RequireStore("a character grant");
    if (store == nullptr) return;
    InventoryDB& inventory = store->INVENTORY();
    CharacterItemDB* entry = inventory.GetItemInDB<CharacterItemDB>(InventoryType::CharacterItem, CurrencyItemType::None,
                                                                    BoosterItemType::None, ShardItemType::None,
                                                                    EventItemType::None, type);
    if (entry == nullptr) return;
    entry->Amount = 1;
    entry->Unlock = true;
    inventory.Save();
}

// Spending 5 from an Amount of 2 gives -3, which is raised to 0. The shortfall is not reported, so
// a caller that needs the full amount must check first.
void DBMapping::SpendBooster(BoosterItemType type, int amount) {
    ChangeEntry<BoosterItemDB>("spending a booster", InventoryType::BoosterItem,
                               [amount](BoosterItemDB& e) { e.Amount = std::max(0, SaturatingSub(e.Amount, amount)); },
                               CurrencyItemType::None, type);
}

void DBMapping::AddCurrencyReward(CurrencyItemType type, int amount) {
    if (tempCurrencyHandler) tempCurrencyHandler(type, amount);
    else GrantCurrencyDirectly(type, amount);
}

void DBMapping::AddReward(const MapReward& reward) {
    switch (reward.rewardType) {
        // Goes through AddCurrencyReward so that an installed handler receives level rewards too.
        case RewardType::Currency: AddCurrencyReward(reward.GetCurrencyType(), reward.Amount); break;
        case RewardType::Shard: AddShard(reward.GetShardItemType(), reward.Amount); break;
        case RewardType::Chest: AddChest(reward.GetChestItemType(), reward.Amount); break;
        case RewardType::Booster: AddBooster(reward.GetBoosterType(), reward.Amount); break;
        case RewardType::Character: AddCharacter(reward.GetCharacterItemType(), reward.Amount); break;
        default: break;
    }
}

void DBMapping::OnUnlockCharacter(CharacterItemType /*type*/) {}

void DBMapping::SaveLevelStar(int levelID, int stars, const std::function<void(int)>& callback) {
    DBStore* store = RequireStore("saving level stars");
    if (store == nullptr) return;
    // The inner function holds `callback` by reference, so it may run only while this call lasts
    // and must not be kept. Stars are credited before `callback` runs.
    store->MAP_SCROLLING().SaveMapLevel(levelID, stars, [&callback](int gain) {
        AddCurrencyReward(CurrencyItemType::Star, gain);
        if (callback) callback(gain);
    });
}

// Works without a DBStore: slot levels come from GameSettings, and the unlocked slots are kept in
// DataManager's booster record.
void DBMapping::CheckUnlockSlot(int levelID) {
    const GameSettings* settings = GameSettings::Current();
    if (settings == nullptr) {
        engine::Debug::LogError("Can't find GameSettings: booster slots are not unlocked");
        return;
    }
    settings->CheckUnlockSlot(levelID, [](int slot) { SaveLoadSystem::DataManager::boosterDB.UnlockBoosterSlot(slot); });
}

// Replaces any earlier handler; passing an empty one brings back the direct inventory path.
void DBMapping::SetTempCurrencyHandler(TempCurrencyHandler handler) { tempCurrencyHandler = std::move(handler); }
void DBMapping::SetCurrentLevelSource(std::function<int()> source) { currentLevelSource = std::move(source); }

}  // namespace kuvo
