#pragma once
// The common questions and grants over the data store, so features never walk the records
// themselves: levels reached, currency totals, the booster and character lists, level stars,
// the grant of level rewards and single items, and the feature unlock tests. Holds no state.
//
// Everything needs the data store to have started; before that the questions answer their
// first-run values (level 1, amount 0, locked) and the grants log "Can't find DBController"
// and change nothing.
#include "game/core/settings/MapReward.h"
#include "game/core/types/ContentType.h"
#include "game/core/types/GroupCharacterType.h"

#include <deque>
#include <functional>

namespace kuvo {

class BoosterItemDB;
class CharacterItemDB;

class DBMapping {
public:
    // Questions.
    // The game flow's current level (the one selected or played); 0 until the flow installs its
    // source.
    static int CurrenLevel();
    static int MaxLevelReached();          // the level-map record's highest playable level; 1 without a store
    static int TotalGem();
    static int TotalEnergy();              // may stand above MAX_ENERGY after grants
    static int TotalStar();
    // The inventory's own lists (one entry per kind, with its owned Amount). Null without a store.
    static std::deque<BoosterItemDB>* ListBoosterItem();
    static std::deque<CharacterItemDB>* ListCharacterItem();
    static GroupCharacterType GetGroupCharacterType(CharacterItemType type);

    // Unlock tests: a feature with unlock level L opens once MaxLevelReached > L.
    static bool UnlockDailyReward();
    static bool UnlockMission();
    static bool UnlockStarChest();
    static bool UnlockNavigationBarFeature(ContentType type);

    // Grants; each saves the inventory.
    static void AddBooster(BoosterItemType type, int amount);
    static void AddShard(ShardItemType type, int amount);
    static void AddChest(ChestItemType type, int amount);
    // Owns the character (Amount 1, Unlock true) whatever `amount` says.
    static void AddCharacter(CharacterItemType type, int amount);
    // Amount becomes max(0, Amount - amount).
    static void SpendBooster(BoosterItemType type, int amount);
    // Currency granted through the currency handler's temporary grant.
    static void AddCurrencyReward(CurrencyItemType type, int amount);
    // One level reward by its kind; None and EventItem grant nothing.
    static void AddReward(const MapReward& reward);
    // Called after a character was granted; nothing to do yet.
    static void OnUnlockCharacter(CharacterItemType type);

    // Level progress: stores the stars of a won level (and moves MaxLevelReached past it when it
    // was the highest); a gain over the best so far is paid as Star currency and then handed to
    // `callback`, when given.
    static void SaveLevelStar(int levelID, int stars, const std::function<void(int gain)>& callback);
    // Raises the booster record's unlocked slots for every slot whose level is reached.
    static void CheckUnlockSlot(int levelID);

    // The currency handler installs its temporary grant here (type, amount). Until one is
    // installed, grants go straight onto the inventory's currency entry and push the currency event.
    using TempCurrencyHandler = std::function<void(CurrencyItemType, int)>;
    static void SetTempCurrencyHandler(TempCurrencyHandler handler);
    // The game flow, a layer above, tells its current level through this.
    static void SetCurrentLevelSource(std::function<int()> source);
};

}  // namespace kuvo
