/*
 * Collects the checks of the shipped content and hands them to one validator, which start-up then
 * runs on the content folder. Most areas bring their own function that adds checks; the rest are
 * added here by name as callbacks that take the folder. The level checks also receive
 * HasRewardItem, which ties a level's rewards to the item catalogue without the level code having
 * to read that catalogue itself.
 */
#include "game/GameContentChecks.h"

#include "game/actors/boosters/BoosterSetting.h"
#include "game/actors/input/InputActionsContentCheck.h"
#include "game/actors/player/PlayerCharacterSettings.h"
#include "game/core/db/DataStoreCatalogues.h"
#include "game/core/settings/PhysicsSettings.h"
#include "game/core/settings/SettingsChecks.h"
#include "game/level/GameManager.h"
#include "game/level/LevelContentChecks.h"
#include "game/missions/screens/LevelMapContentCheck.h"
#include "game/monetization/MonetizationContent.h"
#include "game/tutorial/TutorialSetting.h"
#include "game/ui/audio/AudioSettings.h"
#include "game/ui/framework/PopupSettingSO.h"
#include "game/ui/theme/ThemeContentCheck.h"

#include <map>
#include <memory>
#include <string>

namespace kuvo {
namespace {

// Whether a level reward names an item that the item catalogue of that folder defines.
bool HasRewardItem(const std::filesystem::path& contentDir, const MapReward& reward) {
    // One read of the item catalogue per folder for the whole validation run.
    static std::map<std::string, std::shared_ptr<DataStoreCatalogues>> cache;
    // A folder seen for the first time gets a null entry here, which the test below fills. Later
    // rewards reuse the loaded catalogue, so changes made to the folder after the first question
    // aren't seen.
    auto& entry = cache[contentDir.string()];
    if (!entry) {
        entry = std::make_shared<DataStoreCatalogues>();
        LoadDataStoreCatalogues(contentDir.string(), *entry, false);
    }
    const InventoryDataSO& items = entry->inventoryDataSO;
    // Gives the first list of the asked type, or null when the catalogue has none. The pointer
    // stays good because the cache keeps the catalogue alive. The cast on null gives both returns
    // the same type, which the lambda needs.
    auto list = [&items](InventoryType type) {
        for (const ItemsInventoryDataSO& l : items.LstInventory) if (l.InventoryType == type) return &l;
        return static_cast<const ItemsInventoryDataSO*>(nullptr);
    };
    // Each case asks three things in turn: the list exists, the reward's type isn't None, and the
    // list has an entry for it. A currency reward whose type is None therefore fails even when the
    // currency list is there.
    switch (reward.rewardType) {
        case RewardType::Currency: {
            const auto* l = list(InventoryType::CurrencyItem);
            return l && reward.GetCurrencyType() != CurrencyItemType::None && l->FindCurrency(reward.GetCurrencyType());
        }
        case RewardType::Shard: {
            const auto* l = list(InventoryType::ShardItem);
            return l && reward.GetShardItemType() != ShardItemType::None && l->FindShard(reward.GetShardItemType());
        }
        case RewardType::Chest: {
            const auto* l = list(InventoryType::ChestItem);
            return l && reward.GetChestItemType() != ChestItemType::None && l->FindChest(reward.GetChestItemType());
        }
        case RewardType::Booster: {
            const auto* l = list(InventoryType::BoosterItem);
            return l && reward.GetBoosterType() != BoosterItemType::None && l->FindBooster(reward.GetBoosterType());
        }
        case RewardType::Character: {
            const auto* l = list(InventoryType::CharacterItem);
            return l && reward.GetCharacterItemType() != CharacterItemType::None && l->FindCharacter(reward.GetCharacterItemType());
        }
        // A reward type without a case above counts as missing, so a new RewardType needs its own
        // case here before levels can use it.
        default:
            return false;
    }
}

}  // namespace

void AddAllContentChecks(ContentValidator& validator) {
    AddSettingsChecks(validator);
    AddDataStoreChecks(validator);
    AddLevelChecks(validator, HasRewardItem);
    AddInputActionsChecks(validator);
    AddThemeChecks(validator);
    AddTutorialChecks(validator);
    AddAudioChecks(validator);
    AddMonetizationChecks(validator);
    AddPopupSettingsChecks(validator);
    validator.AddCheck("game manager", GameManager::CheckAuthoredFields);
    AddLevelMapPageChecks(validator);
    validator.AddCheck("physics", [](const std::filesystem::path& dir) { return PhysicsSettings::CheckContent(dir); });
    validator.AddCheck("player character",
                       [](const std::filesystem::path& dir) { return PlayerCharacterSettings::CheckContent(dir); });
    validator.AddCheck("boosters", [](const std::filesystem::path& dir) {
        return BoosterSystem::BoosterSettingsCatalogue::CheckContent(dir);
    });
}

}  // namespace kuvo
