#pragma once
// One content line of a package product: what it grants (`amount` of something) and, for the
// unlimited-energy feature, whether the line is time (FeatureType TimeEnergy: `amount` seconds of
// unlimited energy). The one kind of line, CurrencyPackageSetting, names a currency.
//
// Asking a kind for what it does not define is a caller's mistake: it logs "Can't call ... here!"
// and answers nothing (0), so a mis-authored product can't take the shop down.
#include "game/core/SerializableGuid.h"
#include "game/core/content/AssetReader.h"
#include "game/core/types/BoosterItemType.h"
#include "game/core/types/CharacterItemType.h"
#include "game/core/types/ChestItemType.h"
#include "game/core/types/CurrencyItemType.h"
#include "game/core/types/RewardType.h"
#include "game/core/types/ShardItemType.h"
#include "game/monetization/InAppPurchaseTypes.h"

#include <memory>
#include <string>
#include <string_view>

namespace kuvo::InAppPurchase {

class PackageSetting {
public:
    virtual ~PackageSetting() = default;

    SerializableGuid Id;
    ConsumeType consumeType = ConsumeType::Custom;  // not read by the game
    FeatureType featureType = FeatureType::None;
    int index = 0;            // not read by the game
    std::string Title;        // not read by the game
    std::string Description;  // not read by the game
    int amount = 0;           // shown as "x" and the amount, and granted
    int target = 0;           // not read by the game
    std::string icon;         // emoji of the line in the shop

    virtual int GetPackageTime() const = 0;
    virtual RewardType GetRewardType() const = 0;
    virtual CurrencyItemType GetCurrencyType() const { return CurrencyItemType::None; }
    virtual ShardItemType GetShardItemType() const { return ShardItemType::None; }
    virtual CharacterItemType GetCharacterItemType() const { return CharacterItemType::None; }
    virtual BoosterItemType GetBoosterItemType() const { return BoosterItemType::None; }
    virtual ChestItemType GetChestItemType() const { return ChestItemType::None; }
    // The "$type" it is authored under.
    virtual std::string_view GetKindName() const = 0;

    // A line tagged with its kind's name ("CurrencyPackageSetting"); null (a problem recorded) otherwise.
    static std::unique_ptr<PackageSetting> Read(const Json& entry, AssetReader& reader);

protected:
    static void LogNotDefined(std::string_view what);
};

class CurrencyPackageSetting final : public PackageSetting {
public:
    RewardType rewardType = RewardType::Currency;
    CurrencyItemType currencyItemType = CurrencyItemType::None;

    int GetPackageTime() const override;
    RewardType GetRewardType() const override { return rewardType; }
    CurrencyItemType GetCurrencyType() const override { return currencyItemType; }
    std::string_view GetKindName() const override { return "CurrencyPackageSetting"; }
};

}  // namespace kuvo::InAppPurchase
